// The gameplay group's level building. It reaches both puzzles, which stand on
// the group themselves, so it is built here with the flow controllers rather
// than with the group's data-only part.
#include "game/GamePlayGroup.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/PlayerSecret.h"
#include "game/GameMode.h"
#include "services/ServicesController.h"
#include "ssp/ScrewSortPuzzle.h"
#include "wsp/CustomLevel.h"
#include "wsp/ListSpecialLevel.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Log.h"

namespace Kelvo {

namespace {
void PushTracking(const AnalyticEvent& event) {
    if (ServicesController* services = _BaseBehaviour::Services()) services->PushEvent(event);
}
} // namespace

void GamePlayGroup::SetNewLevel(int level) { SetNewLevel(level == 1 || level % 5 == 0, level); }

void GamePlayGroup::SetNewLevel(bool isGameplaySSP, int level) {
    SSP::ScrewSortPuzzle* screws = SSP();
    WSP::WaterSortPuzzle* balls = WSP();
    if (screws) SetActive(&screws->sceneObject(), isGameplaySSP);
    if (balls) SetActive(&balls->sceneObject(), !isGameplaySSP);
    // Put away after deactivation, so a move finished here cannot declare a win.
    if (screws && !isGameplaySSP) screws->FinishMoves();
    if (balls && isGameplaySSP) balls->FinishMoves();
    if (isGameplaySSP) {
        if (screws) screws->SpawnLevel(level);
        else engine::Log::Error("GamePlayGroup: no screw-sort puzzle to build the level on");
    } else {
        if (balls) balls->SpawnLevel(level);
        else engine::Log::Error("GamePlayGroup: no ball-sort puzzle to build the level on");
    }
}

void GamePlayGroup::SetNewNormalLevel() { SetNewLevel(false, PlayerData()->GetLevelModePlayInfo("NORMAL").level); }

void GamePlayGroup::SetNewBossLevel() {
    PushTracking(TrackingEvent::PlayBossLevel());
    SetNewLevel(true, PlayerData()->GetLevelModePlayInfo("NORMAL").level);
}

void GamePlayGroup::SetNewLevelWithCompanion(int level) {
    auto player = PlayerData();
    if (!GameMode::Is(player->gameMode, GameMode::BOSS)) return SetNewLevel(false, level);
    PushTracking(TrackingEvent::PlayBossLevel());
    SetNewLevel(true, player->bossMode.level);
}

const WSP::SpecialLevelConfig* GamePlayGroup::GetSpecialLevel(int& sLevel) const {
    sLevel = 0;
    if (!listSpecialLevel) return nullptr;
    return listSpecialLevel->GetSpecialLevel(PlayerData()->GetLevelModePlayInfo("NORMAL").level, sLevel);
}

void GamePlayGroup::SetNewSpecialLevel() {
    int sLevel = 0;
    const WSP::SpecialLevelConfig* config = GetSpecialLevel(sLevel);
    WSP::CustomLevel* custom = config ? config->customLevel.Get() : nullptr;
    if (!custom) {
        // Not a slot, or a slot without its level: the normal level is played instead.
        engine::Log::Error("GamePlayGroup: no special level here; playing the normal level");
        return SetNewNormalLevel();
    }
    SetPlayerData([sLevel](PlayerSecret& p) { p.specialMode.levelTracking = sLevel; });
    PushTracking(TrackingEvent::PlaySpecialLevel());
    if (SSP::ScrewSortPuzzle* screws = SSP()) {
        SetActive(&screws->sceneObject(), false);
        screws->FinishMoves();
    }
    WSP::WaterSortPuzzle* balls = WSP();
    if (!balls) return;
    SetActive(&balls->sceneObject(), true);
    balls->SpawnLevel(*custom);
}

void GamePlayGroup::SetNewDailyLevel(const WSP::LevelData& level, const std::string& name) {
    if (SSP::ScrewSortPuzzle* screws = SSP()) {
        SetActive(&screws->sceneObject(), false);
        screws->FinishMoves();
    }
    WSP::WaterSortPuzzle* balls = WSP();
    if (!balls) return engine::Log::Error("GamePlayGroup: no ball-sort puzzle to build the daily puzzle on");
    SetActive(&balls->sceneObject(), true);
    balls->isSwapGameMode = false;
    balls->customLevel = nullptr;
    balls->currentLevel = 0;
    balls->SpawnLevel(level, name, balls->listColorReskinV3, false);
}

void GamePlayGroup::SetFinishPlay() {
    if (WSP::WaterSortPuzzle* balls = WSP()) balls->SetPlayerData([](PlayerSecret& p) { p.wsp.minorTubeLevel = 0; });
    else SetPlayerData([](PlayerSecret& p) { p.wsp.minorTubeLevel = 0; });
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
}

} // namespace Kelvo
