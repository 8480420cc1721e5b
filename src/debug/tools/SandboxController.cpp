#include "debug/tools/SandboxController.h"

#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/Game.h"
#include "game/GamePlayGroup.h"
#include "ui/UIGroup.h"
#include "wsp/CustomLevel.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Kelvo {

void SandboxController::LocateController() { Controllers::Add<SandboxController>(this); }
bool SandboxController::IsActive() const { return sceneObject().activeInHierarchy(); }

void SandboxController::BehaviourStart() {
    if (!m_SandBoxGame) m_SandBoxGame = std::make_shared<Kelvo::Game>();
    // The record says what it is: the data controller refuses to save under it.
    m_SandBoxGame->isSandBox = true;
    Pool::Set<Kelvo::Game>(m_SandBoxGame);
    EventController::RaiseEvent(EventList::GamePlay::SCENE_INIT);
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_NORMAL);
}

void SandboxController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent == EventList::GamePlay::NEW_GAME_NORMAL) StartNewGame();
    else if (gameEvent == EventList::NONE) engine::Log::Info("event none");
}

void SandboxController::StartNewGame() {
    if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetGameState(GameState::InGame);
    if (UIGroup* ui = UI()) ui->ShowScreen(ui->ScreenInGame());

    WSP::CustomLevel* level = engine::FindFirstObjectOfType<WSP::CustomLevel>();
    if (!level)
        if (WSP::WaterSortPuzzle* board = WSP()) level = board->customLevel;
    m_IsPlayingCustomLevel = level != nullptr;
    if (!level) return;
    Game()->isCustomLevel = true;
    level->PlayTest();
}

} // namespace Kelvo
