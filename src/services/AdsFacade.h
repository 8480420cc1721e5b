#pragma once
// The ads façade: when an interstitial may show, how a rewarded ad reaches its
// caller, banners. Callers never talk to the ad back-end themselves; every
// callback may be empty and runs on the main thread.
#include "analytics/AnalyticParams.h"
#include "services/IAdsService.h"

#include <functional>
#include <optional>
#include <string>

namespace Kelvo {

class ServiceData;

class AdsFacade {
public:
    /// What the façade asks of the services around it.
    struct Services {
        std::function<IAdsService*()> ads;
        std::function<ServiceData&()> record;
        std::function<bool()> isConfigNoAds;
        std::function<void(const std::string& eventName, const std::string& position)> pushShow;
        std::function<int(const std::string& eventName)> eventCount;
    };
    /// The state is the controller's (its names are the callers'); the façade works on it.
    struct State {
        float& lastFullAdsTime;
        bool& isRewardLoaded;
        std::function<void()>& showAdsNotReady;
    };
    AdsFacade(Services services, State state);

    bool IsCanShowFullAds();
    void ShowFullAds(std::function<void()> closeCallback, std::function<void()> canShowCallback,
                     std::function<void()> cantShowCallback, const std::string& position);
    bool IsCanShowFullAdsWithTime(float timeCondition);
    /// True when the show was attempted; otherwise closeCallback has run.
    bool ShowFullAdsWithTime(float timeCondition, std::function<void()> closeCallback,
                             std::function<void()> canShowCallback, const std::string& position);
    /// closeCallback is the reward: it runs only for an ad watched to the end.
    void ShowRewardAds(std::function<void()> closeCallback, std::function<void()> skipCallback, bool isResetInterCD);
    bool IsRewardLoaded();
    void SetActiveBanner(AdsEnum bannerType, bool isActive);
    void ResetTimeShowFullAds();

private:
    Services m_Services;
    State m_State;
};

} // namespace Kelvo
