/*
 * Connects the ad services to the scene. A level end leads through an interstitial, or straight on
 * without one, to a NEW_GAME event; scene start and ad initialisation lead to a banner resize.
 * BehaviourAwake installs the not-ready notice on the services and OnDestroy takes it back. The
 * services, the UI and the toasts are looked up when needed and checked for null.
 */
#include "ui/ads/AdsController.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "services/IAdsService.h"
#include "services/ServicesController.h"
#include "ui/BannerAdsUI.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace Kelvo {

void AdsController::LocateController() { Controllers::Add<AdsController>(this); }
bool AdsController::IsActive() const { return sceneObject().activeInHierarchy(); }

void AdsController::BehaviourAwake() {
    // The services know nothing of screens: the notice is wired from here.
    if (ServicesController* services = Services()) {
        // Captures nothing and finds the toasts when called, so the services hold no pointer to
        // this controller.
        services->showAdsNotReady = [] {
            if (auto* toasts = Pool::Get<ToastGroup>())
                if (ToastNotify* notify = toasts->Notify()) notify->ShowAdsNotReady();
        };
        m_OwnsNotReadyHook = true;
    }
}

void AdsController::OnDestroy() {
    // A controller that found no services on waking never set the hook, so it must not clear one
    // set by another.
    if (!m_OwnsNotReadyHook) return;
    if (ServicesController* services = Services()) services->showAdsNotReady = nullptr;
}

void AdsController::OnEventRaise(std::string_view gameEvent, EventParam param) {
    if (gameEvent == EventList::GamePlay::END_LEVEL_ADS) ShowEndLevelAds(param);
    else if (gameEvent == EventList::Service::INIT_AD_DONE || gameEvent == EventList::GamePlay::SCENE_INIT)
        UpdateWhiteBannerSize();
}

void AdsController::ShowEndLevelAds(const EventParam& param) {
    // One new game per level end, whichever comes first: the ad's close, or the
    // fallback when the ad never reports back.
    auto started = std::make_shared<bool>(false);
    // Copies of this lambda share one flag through the shared_ptr; a plain bool captured by value
    // would let each copy start a game. The flag is set before the event is raised, so a call made
    // during the event does nothing.
    auto newGame = [started] {
        if (*started) return;
        *started = true;
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam());
    };
    ServicesController* services = Services();
    // A levelTracking of 2 or less goes on without an ad; 3 is the first value that asks for one.
    if (!services || PlayerData()->GetLevelModePlayInfo("NORMAL").levelTracking <= 2) {
        newGame();
        return;
    }
    // Copied out because param is a reference and the callback may run after this method has
    // returned.
    const std::string position = param.sender.AsString();
    services->ShowFullAdsWithTime(
        Game()->timeDelayFullAds, newGame,
        [position] {
            if (ServicesController* s = Services()) {
                TrackingEvent::ShowFullAdsPos evt;
                evt.position = position;
                s->PushEvent(evt);
            }
        },
        std::string());
    // The callback may already have run inside the call above; then no timer is needed.
    if (*started) return;
    // If the ad closes after 20 seconds, the timer finds the flag set and does nothing. If it
    // stays silent, the timer starts the level at 60 seconds, and a close reported later is
    // ignored.
    engine::Tweens::DelayedCall(NEW_GAME_FALLBACK_SECONDS, [started, newGame] {
        if (*started) return;
        engine::Log::Warning("The interstitial never reported back; starting the next level");
        newGame();
    })
        .SetUpdate(true)
        .SetTarget(this);
}

void AdsController::UpdateWhiteBannerSize() {
    UIGroup* ui = UI();
    if (!ui) return;
    engine::Log::WarningDetail("UpdateWhiteBannerSize");
    ServicesController* services = Services();
    IAdsService* ads = services ? services->Ads() : nullptr;
    const float h = engine::Application::isEditor ? EDITOR_BANNER_HEIGHT : ads ? ads->GetBannerHeight() : 0;
    engine::Canvas* canvas = ui->canvas.Get();
    const float screenHeight = canvas && canvas->laidOut() ? static_cast<float>(canvas->screenHeight()) : 1920.f;
    const float referenceHeight = ui->canvasScaler ? ui->canvasScaler->referenceResolution.y : 1920.f;
    engine::Log::WarningDetailf("screen DPI: {}", 160);
    engine::Log::WarningDetailf("bannerHeight: {}", h);
    engine::Log::WarningDetailf("screen height: {}", screenHeight);
    engine::Log::WarningDetailf("reference height: {}", referenceHeight);
    // Converts screen pixels to canvas units and adds a margin of 10: a 150 pixel banner on a 2400
    // pixel screen with a 1920 reference gives 150 * 0.8 + 10 = 130. With no ads service outside
    // the editor the height is 0, which leaves 10.
    const float size = h * (referenceHeight / screenHeight) + 10;
    engine::Log::WarningDetailf("scaleBannerHeight: {}", size);
    // Inactive objects are included, since the placeholder is built hidden and must have its size
    // before it is shown.
    for (BannerAdsUI* banner : ui->sceneObject().GetComponentsInChildren<BannerAdsUI>(true)) banner->SetSize(size);
}

} // namespace Kelvo
