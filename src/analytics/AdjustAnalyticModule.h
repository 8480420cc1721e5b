#pragma once
// The Adjust sink: events whose name has a token in the event table go to Adjust,
// with the value as revenue for the names marked so. Adjust drops what it is
// given before it starts, so events wait here until InitAdjust has run.
#include "analytics/IAnalyticEvent.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {
namespace Sdk {
class AdjustSdk;
}

class AdjustAnalyticModule final : public IAnalyticEvent {
public:
    static constexpr const char* ADJUST_SANDBOX = "ADJUST_SAND_BOX";

    explicit AdjustAnalyticModule(Sdk::AdjustSdk& sdk) : m_Sdk(sdk) {}

    /// Game event name -> Adjust event token; absent when there is no table.
    std::optional<std::map<std::string, std::string>> DictEvent;

    /// Starts Adjust with the running platform's token (androidID on Android,
    /// iosID elsewhere), with partner sharing as the player's consent says, then
    /// sends what waited, in order.
    void InitAdjust(const std::string& androidID, const std::string& iosID, bool isConsentGranted);
    bool IsStarted() const { return m_Started; }

    void Init() override {}
    void PushCachedEvents() override {}
    void PushEvent(const std::string& eventName, float value, const SharedParams& param) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    void PushEventFullAd() {}
    void PushEventRewardAd() {}
    void SetListEventRev(std::vector<std::string> list) { m_ListEventRev = std::move(list); }
    size_t WaitingCount() const { return m_Waiting.size(); }

private:
    void Track(const std::string& eventName, const std::string& token, float value);
    Sdk::AdjustSdk& m_Sdk;
    std::vector<std::string> m_ListEventRev;
    struct Waiting {
        std::string eventName;
        std::string token;
        float value;
    };
    std::vector<Waiting> m_Waiting;
    bool m_Started = false;
};

} // namespace Kelvo
