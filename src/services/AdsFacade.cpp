/*
 * Decides whether an interstitial, rewarded ad or banner may be shown, and calls the caller's
 * callbacks so that the game can go on. The interstitial cooldown rests on one shared time,
 * lastFullAdsTime, which is negative until something sets it. Showing an interstitial, finishing a
 * rewarded ad with the reset flag or an explicit reset all move it forward.
 */
#include "services/AdsFacade.h"

#include "analytics/ServiceData.h"
#include "core/EventController.h"
#include "core/EventList.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Kelvo {
namespace {
// Callbacks are optional here, and calling an empty std::function would throw.
void Run(const std::function<void()>& f) {
    if (f) f();
}
float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup); }
} // namespace

AdsFacade::AdsFacade(Services services, State state) : m_Services(std::move(services)), m_State(state) {}

bool AdsFacade::IsCanShowFullAds() {
    IAdsService* ads = m_Services.ads();
    return ads && ads->IsLoaded(AdsEnum::INTERSTITIAL);
}

// With ads off or no ad service, closeCallback alone runs, at once. Otherwise canShowCallback or
// cantShowCallback runs first, by the result, and closeCallback follows in both cases.
void AdsFacade::ShowFullAds(std::function<void()> closeCallback, std::function<void()> canShowCallback,
                                     std::function<void()> cantShowCallback, const std::string& position) {
    IAdsService* ads = m_Services.ads();
    if (m_Services.isConfigNoAds() || m_Services.record().isNoAds || !ads) {
        engine::Log::Info("show full ads");
        Run(closeCallback);
        return;
    }
    // The callback captures this, so the facade has to outlive a pending show.
    ads->Show(AdsEnum::INTERSTITIAL, [this, close = std::move(closeCallback), canShow = std::move(canShowCallback),
                                      cantShow = std::move(cantShowCallback), position](const AdsEventArgs& result) {
        if (result.isSuccess()) {
            m_Services.pushShow("show_full_ad", position);
            m_State.lastFullAdsTime = Now();
            const int shown = m_Services.eventCount("show_full_ad");
            if (shown >= 1 && shown <= 99)
                EventController::RaiseEvent(EventList::Service::PUSH_SHOW_INTER, EventParam({}, static_cast<int64_t>(shown)));
            Run(canShow);
        } else {
            Run(cantShow);
        }
        Run(close);
    });
}

// With a condition of 30 and the last ad at 100, the answer is no at 120 and depends on loading
// from 130 on. A negative time means there is no wait.
bool AdsFacade::IsCanShowFullAdsWithTime(float timeCondition) {
    if (m_State.lastFullAdsTime < 0) return IsCanShowFullAds();
    return timeCondition <= Now() - m_State.lastFullAdsTime && IsCanShowFullAds();
}

// True means a show was requested, not that an ad appeared. On false closeCallback has already
// run, so the caller must not continue a second time.
bool AdsFacade::ShowFullAdsWithTime(float timeCondition, std::function<void()> closeCallback,
                                             std::function<void()> canShowCallback, const std::string& position) {
    const bool noAds = m_Services.isConfigNoAds() || m_Services.record().isNoAds;
    if (!noAds && (m_State.lastFullAdsTime < 0 || timeCondition <= Now() - m_State.lastFullAdsTime)) {
        ShowFullAds(std::move(closeCallback), std::move(canShowCallback), nullptr, position);
        return true;
    }
    Run(closeCallback);
    return false;
}

// closeCallback is the path that earns the reward, and it runs straight away in the editor or when
// rewarded ads are turned off.
void AdsFacade::ShowRewardAds(std::function<void()> closeCallback, std::function<void()> skipCallback,
                                       bool isResetInterCD) {
    ServiceData& data = m_Services.record();
    if (engine::Application::isEditor || m_Services.isConfigNoAds() || data.isNoAdsReward) {
        Run(closeCallback);
        return;
    }
    // Neither callback runs here; the not-ready notice takes their place.
    if (!IsRewardLoaded()) {
        Run(m_State.showAdsNotReady);
        return;
    }
    engine::Log::Info("Show reward ads");
    IAdsService* ads = m_Services.ads();
    if (ads && ads->IsLoaded(AdsEnum::REWARD)) {
        ads->Show(AdsEnum::REWARD, [this, close = std::move(closeCallback), skip = std::move(skipCallback),
                                    isResetInterCD](const AdsEventArgs& result) {
            if (result.isSuccess()) {
                if (isResetInterCD) m_State.lastFullAdsTime = Now();
                m_Services.pushShow("show_reward_ad", std::string());
                const int shown = m_Services.eventCount("show_reward_ad");
                // Below 100 the milestone is 10, so every fifth rewarded ad is reported.
                if (shown >= 1 && shown <= 99 && shown % 5 == 0)
                    m_Services.pushShow("reward_" + std::to_string(shown), std::string());
            }
            // A shown but skipped ad is still counted above and can restart the cooldown, yet it
            // leads to skip.
            if (result.isSuccess() && !result.isSkip())
                Run(close);
            else
                Run(skip);
        });
        return;
    }
    if (data.isInterFallbackForReward)
        ShowFullAds(nullptr, std::move(closeCallback), std::move(skipCallback), std::string());
    else
        Run(skipCallback);
}

bool AdsFacade::IsRewardLoaded() {
    if (engine::Application::isEditor) return m_State.isRewardLoaded;
    IAdsService* ads = m_Services.ads();
    return ads && ads->IsLoaded(AdsEnum::REWARD);
}

void AdsFacade::SetActiveBanner(AdsEnum bannerType, bool isActive) {
    // Only showing is blocked, so a banner already on screen can still be hidden once ads are off.
    if (isActive && m_Services.record().isNoAds) return;
    IAdsService* ads = m_Services.ads();
    if (!ads) return;
    if (isActive) ads->Show(bannerType, nullptr);
    else ads->Hide(bannerType);
}

// Starts the cooldown as though an interstitial had just been shown.
void AdsFacade::ResetTimeShowFullAds() { m_State.lastFullAdsTime = Now(); }

} // namespace Kelvo
