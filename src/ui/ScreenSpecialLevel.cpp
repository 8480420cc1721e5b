#include "ui/ScreenSpecialLevel.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ssp/ScrewSortPuzzle.h"
#include "wsp/ListSpecialLevel.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace Kelvo {
namespace {

void Push(const AnalyticEvent& evt) {
    if (auto* services = Controllers::Get<ServicesController>()) services->PushEvent(evt);
}

} // namespace

void ScreenSpecialLevel::Show() {
    if (IsShow) return;
    m_IsAnswered = false;
    ScreenUI::Show();
    if (auto* balls = WSP()) balls->sceneObject().SetActive(false);
    if (auto* screws = SSP()) screws->sceneObject().SetActive(false);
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

void ScreenSpecialLevel::Start() {
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<ScreenSpecialLevel> self(this);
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

bool ScreenSpecialLevel::TakeAnswer() {
    // A second tap while the popup fades out would skip two special levels.
    if (m_IsAnswered || !IsShow) return false;
    m_IsAnswered = true;
    return true;
}

void ScreenSpecialLevel::OnPlay() {
    if (!TakeAnswer()) return;
    Push(TrackingEvent::ClickBtnSpecialLevelPlay());
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_SPECIAL);
}

void ScreenSpecialLevel::OnGiveUp(bool isClose) {
    if (!TakeAnswer()) return;
    if (isClose) Push(TrackingEvent::ClickBtnSpecialLevelClose());
    else Push(TrackingEvent::ClickBtnSpecialLevelSkip());
    if (GamePlayGroup* gameplay = GamePlay())
        gameplay->SetPlayerData([](PlayerSecret& p) { p.specialMode.level = SaturatingAdd(p.specialMode.level, 1); });
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_NORMAL);
}

} // namespace Kelvo
