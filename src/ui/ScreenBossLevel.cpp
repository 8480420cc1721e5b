#include "ui/ScreenBossLevel.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "game/GamePlayGroup.h"
#include "ui/UiTracking.h"

namespace Kelvo {

using UiTracking::Push;

void ScreenBossLevel::Play() {
    Push(TrackingEvent::ClickBtnBossLevelPlay());
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_BOSS);
}

void ScreenBossLevel::GiveUp(bool isClose) {
    if (isClose) Push(TrackingEvent::ClickBtnBossLevelClose());
    else Push(TrackingEvent::ClickBtnBossLevelSkip());
    if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetNextBossLevel();
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_NORMAL);
}

} // namespace Kelvo
