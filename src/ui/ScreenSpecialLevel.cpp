#include "ui/ScreenSpecialLevel.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "ui/UiTracking.h"
#include "wsp/ListSpecialLevel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Kelvo {

using UiTracking::Push;

void ScreenSpecialLevel::Show() {
    if (IsShow) return;
    ScreenLevelOffer::Show();
    ShowIcon();
}

void ScreenSpecialLevel::ShowIcon() {
    const bool hasIcon = specialLevel && specialLevel->icon;
    if (iconLevel) {
        iconLevel->sceneObject().SetActive(hasIcon);
        if (hasIcon) {
            iconLevel->sprite = specialLevel->icon;
            iconLevel->SetNativeSize();
        }
    }
    if (iconFallback) iconFallback->SetActive(!hasIcon);
}

void ScreenSpecialLevel::Play() {
    Push(TrackingEvent::ClickBtnSpecialLevelPlay());
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_SPECIAL);
}

void ScreenSpecialLevel::GiveUp(bool isClose) {
    if (isClose) Push(TrackingEvent::ClickBtnSpecialLevelClose());
    else Push(TrackingEvent::ClickBtnSpecialLevelSkip());
    if (GamePlayGroup* gameplay = GamePlay())
        gameplay->SetPlayerData([](PlayerSecret& p) { p.specialMode.level = SaturatingAdd(p.specialMode.level, 1); });
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_NORMAL);
}

} // namespace Kelvo
