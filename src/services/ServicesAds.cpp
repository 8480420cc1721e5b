// The controller's side of the ads: the façade's names forward to AdsFacade,
// and the ad network's start and background loading.
#include "services/ServicesController.h"

#include "services/AdsFacade.h"

#include "analytics/ServiceData.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "sdk/Vendors.h"
#include "services/ApplovinModule.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Kelvo {
namespace {
// The record's revenue intake, in whichever form the record offers it; without
// one the amount is only logged.
template <class Record> void FeedAdRevenue(Record& record, AdsEnum kind, float revenue) {
    if constexpr (requires { record.OnAdRevenue(kind, revenue); })
        record.OnAdRevenue(kind, revenue);
    else if constexpr (requires { record.OnAdRevenue(static_cast<int>(kind), revenue); })
        record.OnAdRevenue(static_cast<int>(kind), revenue);
    else
        engine::Log::Warningf("Ad revenue {} of kind {} has no intake in the service record", revenue,
                              static_cast<int>(kind));
}
} // namespace

bool ServicesController::IsCanShowFullAds() { return m_AdsFacade.IsCanShowFullAds(); }

void ServicesController::ShowFullAds(const std::string& position, std::function<void()> closeCallback) {
    ShowFullAds(std::move(closeCallback), nullptr, nullptr, position);
}

void ServicesController::ShowFullAds(std::function<void()> closeCallback, std::function<void()> canShowCallback,
                                     std::function<void()> cantShowCallback, const std::string& position) {
    m_AdsFacade.ShowFullAds(std::move(closeCallback), std::move(canShowCallback), std::move(cantShowCallback), position);
}

bool ServicesController::IsCanShowFullAdsWithTime(float timeCondition) {
    return m_AdsFacade.IsCanShowFullAdsWithTime(timeCondition);
}

void ServicesController::ShowFullAdsWithTime(float timeCondition, const std::string& position,
                                             std::function<void()> closeCallback) {
    ShowFullAdsWithTime(timeCondition, std::move(closeCallback), nullptr, position);
}

bool ServicesController::ShowFullAdsWithTime(float timeCondition, std::function<void()> closeCallback,
                                             std::function<void()> canShowCallback, const std::string& position) {
    return m_AdsFacade.ShowFullAdsWithTime(timeCondition, std::move(closeCallback), std::move(canShowCallback), position);
}

void ServicesController::ShowRewardAds(std::function<void()> closeCallback, std::function<void()> skipCallback,
                                       bool isResetInterCD) {
    m_AdsFacade.ShowRewardAds(std::move(closeCallback), std::move(skipCallback), isResetInterCD);
}

bool ServicesController::IsRewardLoaded() { return m_AdsFacade.IsRewardLoaded(); }

bool ServicesController::IsConfigNoAds() {
    Init();
    engine::Log::Info(std::string("config:ServicesConfig (IsNoAds: ") + (config->IsNoAds ? "true" : "false") + ")");
    return config->IsNoAds;
}

void ServicesController::ActiveNoAds(bool isActive) {
    GetServiceData().isNoAds = isActive;
    SaveData();
    SetActiveBanner(AdsEnum::BANNER_BOTTOM, !isActive);
}

void ServicesController::SetActiveBanner(AdsEnum bannerType, bool isActive) {
    m_AdsFacade.SetActiveBanner(bannerType, isActive);
}

void ServicesController::ResetTimeShowFullAds() { m_AdsFacade.ResetTimeShowFullAds(); }

AdsFacade ServicesController::MakeAdsFacade() {
    AdsFacade::Services services{
        [this] { return Ads(); },
        [this]() -> ServiceData& { return GetServiceData(); },
        [this] { return IsConfigNoAds(); },
        [this](const std::string& eventName, const std::string& position) {
            PushEvent(eventName, position, 1, std::nullopt);
        },
        [this](const std::string& eventName) { return GetEventCount(eventName); },
    };
    return AdsFacade(std::move(services), {lastFullAdsTime, m_IsRewardLoaded, showAdsNotReady});
}

// ---- the ad network's start and the background loading

void ServicesController::BindAdNetwork(bool isAcceptConsent) {
    auto module = std::make_unique<ApplovinModule>(m_Sdk->max, m_Sdk->amazon, m_Sdk->adjust);
    engine::Ref<ServicesController> self(this);
    module->Init(
        config->ApplovinConfig, config->AmazonConfig, isAcceptConsent, true,
        [self](bool isDone) {
            if (ServicesController* s = self.Get(); s && isDone) s->RaiseInitEvent(EventList::Service::INIT_AD_DONE);
        },
        [self](const std::string& name, float value, AnalyticParams param) {
            if (ServicesController* s = self.Get()) s->PushEvent(name, std::string(), value, std::move(param));
        });
    module->onAdRevenueAction = [self](AdsEnum kind, float revenue) {
        if (ServicesController* s = self.Get()) FeedAdRevenue(s->GetServiceData(), kind, revenue);
    };
    m_Ads = std::move(module);
    engine::Log::Info("Ads:ApplovinModule");
}

void ServicesController::OnInitAdDone() {
    Init();
    if (IAdsService* ads = Ads()) ads->Load(bannerPos, nullptr);
    SetActiveBanner(bannerPos, true);
    if (m_IsPreloading) return;
    m_IsPreloading = true;
    StartRoutine(PreloadAds());
}

engine::Routine ServicesController::PreloadAds() {
    for (;;) {
        if (IAdsService* ads = Ads()) {
            ads->Load(AdsEnum::REWARD, nullptr);
            if (!GetServiceData().isNoAds) ads->Load(AdsEnum::INTERSTITIAL, nullptr);
        }
        co_await engine::Wait::SecondsRealtime(3);
    }
}

} // namespace Kelvo
