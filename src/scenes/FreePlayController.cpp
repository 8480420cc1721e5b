#include "scenes/FreePlayController.h"

#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Kelvo::Scenes {

void FreePlayController::LocateController() { Controllers::Add<FreePlayController>(this); }
bool FreePlayController::IsActive() const { return sceneObject().activeInHierarchy(); }

void FreePlayController::BehaviourStart() {
    // The shipped test assignment: a fitted camera and moves that carry a whole run.
    auto game = Game();
    game->isCameraAutoFit = true;
    game->isMultipleMove = true;
    engine::Ref<FreePlayController> self(this);
    engine::SceneManager::LoadSceneAdditiveAsync(GAME_SCENE, [self](engine::Scene&) {
        if (!self) return;
        EventController::LocateGroup();
        int level = self->startLevel > 0 ? self->startLevel : self->PlayerData()->GetLevelModePlayInfo("NORMAL").level;
        self->StartLevel(level);
    });
}

void FreePlayController::StartLevel(int level) {
    GamePlayGroup* gameplay = GamePlay();
    WSP::WaterSortPuzzle* board = WSP();
    if (!gameplay || !board) {
        engine::Log::Error("FreePlay: the game scene has no gameplay group or board");
        return;
    }
    SetActive(&board->sceneObject(), true);
    gameplay->SetGameState(GameState::InGame);
    gameplay->SetPlayerData([level](PlayerSecret& p) { p.GetLevelModePlayInfo("NORMAL").level = level; });
    board->SpawnLevel(level);
    engine::Log::Infof("FreePlay: level {}", level);
}

void FreePlayController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent != EventList::GamePlay::LEVEL_WIN) return;
    if (GamePlayGroup* g = GamePlay()) g->SetGameState(GameState::Win);
    StartRoutine(NextLevelAfterWin());
}

engine::Routine FreePlayController::NextLevelAfterWin() {
    co_await engine::Wait::Seconds(nextLevelDelay);
    int next = PlayerData()->GetLevelModePlayInfo("NORMAL").level + 1;
    startLevel = 0;
    StartLevel(next);
}

} // namespace Kelvo::Scenes
