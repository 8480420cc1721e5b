#include "ui/ScreenBossLevel.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ssp/ScrewSortPuzzle.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Kelvo {
namespace {

void Push(const AnalyticEvent& evt) {
    if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(evt);
}

} // namespace

void ScreenBossLevel::Show() {
    if (IsShow) return;
    m_IsAnswered = false;
    ScreenUI::Show();
    if (auto* balls = WSP()) balls->sceneObject().SetActive(false);
    if (auto* screws = SSP()) screws->sceneObject().SetActive(false);
}

void ScreenBossLevel::Start() {
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<ScreenBossLevel> self(this);
    SetEvent(btnPlay.Get(), [self] {
        if (self) self->OnPlay();
    });
    SetEvent(btnSkip.Get(), [self] {
        if (self) self->OnGiveUp(false);
    });
    SetEvent(btnClose.Get(), [self] {
        if (self) self->OnGiveUp(true);
    });
}

bool ScreenBossLevel::TakeAnswer() {
    // A second tap while the popup fades out would start a level or move the
    // bonus level on a second time.
    if (m_IsAnswered || !IsShow) return false;
    m_IsAnswered = true;
    return true;
}

void ScreenBossLevel::OnPlay() {
    if (!TakeAnswer()) return;
    Push(TrackingEvent::ClickBtnBossLevelPlay());
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_BOSS);
}

void ScreenBossLevel::OnGiveUp(bool isClose) {
    if (!TakeAnswer()) return;
    if (isClose) Push(TrackingEvent::ClickBtnBossLevelClose());
    else Push(TrackingEvent::ClickBtnBossLevelSkip());
    if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetNextBossLevel();
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_NORMAL);
}

} // namespace Kelvo
