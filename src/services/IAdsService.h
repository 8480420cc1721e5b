#pragma once
// The advertisement contract every ad back-end fulfils, and the mock back-end
// bound until the ads start.
#include "analytics/AdsEnum.h"

#include <functional>
#include <memory>
#include <string>

namespace Kelvo {

class AdsEventArgs {
public:
    AdsEventArgs(bool isSuccess, std::string message) : AdsEventArgs(isSuccess, std::move(message), true) {}
    AdsEventArgs(bool isSuccess, std::string message, bool isSkip)
        : m_Message(std::move(message)), m_IsSuccess(isSuccess), m_IsSkip(isSkip) {}
    const std::string& message() const { return m_Message; }
    bool isSuccess() const { return m_IsSuccess; }
    bool isSkip() const { return m_IsSkip; }

    static const AdsEventArgs FAIL;
    static const AdsEventArgs FAIL_NO_ID;
    static const AdsEventArgs FAIL_NOT_LOADED;
    static const AdsEventArgs DONE;
    static const AdsEventArgs DONE_SKIP;
    static const AdsEventArgs DONE_NO_SKIP;

private:
    std::string m_Message;
    bool m_IsSuccess;
    bool m_IsSkip;
};

using AdsCallback = std::function<void(const AdsEventArgs&)>;

class IAdsService {
public:
    virtual ~IAdsService() = default;
    virtual std::string GetInfo(AdsEnum adsType) const = 0;
    virtual bool IsAcceptGDPR() const = 0;
    virtual void Load(AdsEnum adsType, AdsCallback loadCallback) = 0;
    virtual void Show(AdsEnum adsType, AdsCallback showCallback) = 0;
    virtual void SetOnClick(AdsEnum adsType, std::function<void()> clickCallback) = 0;
    virtual bool IsLoaded(AdsEnum adsType) const = 0;
    virtual void Hide(AdsEnum adsType) = 0;
    virtual double GetEcpm(AdsEnum adsType) const = 0;
    virtual float GetBannerHeight() const = 0;
};

/// Answers from one "loaded" switch; callbacks go through the dispatcher.
class AdsMock final : public IAdsService {
public:
    explicit AdsMock(bool isTestLoaded) : m_IsTestLoaded(isTestLoaded) {}
    std::string GetInfo(AdsEnum) const override { return "AdsMock"; }
    bool IsAcceptGDPR() const override { return true; }
    void Load(AdsEnum adsType, AdsCallback loadCallback) override;
    /// Nothing loaded, nothing is shown: the callback hears a failure.
    void Show(AdsEnum adsType, AdsCallback showCallback) override;
    void SetOnClick(AdsEnum, std::function<void()>) override {}
    bool IsLoaded(AdsEnum) const override { return m_IsTestLoaded; }
    void Hide(AdsEnum) override {}
    double GetEcpm(AdsEnum) const override { return 0; }
    float GetBannerHeight() const override;

private:
    bool m_IsTestLoaded;
};

} // namespace Kelvo
