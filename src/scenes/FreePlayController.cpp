/*
 * Runs an endless chain of levels. The start loads the game scene and, once it is there, one of
 * the two level starters sets up its board, background and screen. A win event then pays the gold,
 * shows the praise and starts a waiting routine, which calls the same starter with the next level.
 * m_PlayingSsp and m_ShownLevel carry the current kind and number from one step to the next.
 */
#include "scenes/FreePlayController.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinSetup.h"
#include "effects/FeedbackPorts.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"
#include "services/ServicesController.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

namespace Kelvo::Scenes {

void FreePlayController::LocateController() { Controllers::Add<FreePlayController>(this); }
bool FreePlayController::IsActive() const { return sceneObject().activeInHierarchy(); }

void FreePlayController::BehaviourStart() {
    // The shipped test assignment: a fitted camera and moves that carry a whole run.
    auto game = Game();
    game->isCameraAutoFit = true;
    game->isMultipleMove = true;
    // The scene finishes loading later, when this controller may already be gone; the reference
    // lets the callback notice that.
    engine::Ref<FreePlayController> self(this);
    engine::SceneManager::LoadSceneAdditiveAsync(GAME_SCENE, [self](engine::Scene&) {
        if (!self) return;
        // Runs once the new scene is there and before a starter looks up its gameplay group and
        // board.
        EventController::LocateGroup();
        // A screw-sort level takes precedence when both start levels are set.
        if (self->startSspLevel > 0) return self->StartSspLevel(self->startSspLevel);
        int level = self->startLevel > 0 ? self->startLevel : self->PlayerData()->GetLevelModePlayInfo("NORMAL").level;
        self->StartLevel(level);
    });
}

void FreePlayController::StartLevel(int level) {
    GamePlayGroup* gameplay = GamePlay();
    WSP::WaterSortPuzzle* board = WSP();
    // Checked before anything is changed, so a failed start leaves boards, state and record as
    // they were.
    if (!gameplay || !board) {
        engine::Log::Error("FreePlay: the game scene has no gameplay group or board");
        return;
    }
    // The two boards share one scene, so the other one is switched off first; it may also be
    // absent.
    if (SSP::ScrewSortPuzzle* screws = SSP()) SetActive(&screws->sceneObject(), false);
    SetActive(&board->sceneObject(), true);
    m_PlayingSsp = false;
    gameplay->SetGameState(GameState::InGame);
    // The number goes into the player record even when it came from startLevel. NextLevelAfterWin
    // counts on from the stored value, so starting at 7 leads to 8.
    gameplay->SetPlayerData([level](PlayerSecret& p) { p.GetLevelModePlayInfo("NORMAL").level = level; });
    // The player's shop background behind the board, as the in-game screen shows it.
    if (BackgroundGroup* backgrounds = Background()) {
        std::string selected = PlayerData()->shopBG.select.value_or("");
        backgrounds->SetBackground(BackgroundGroup::WSP, selected);
        // Both backgrounds receive the player's choice, though only the ball-sort one is shown.
        backgrounds->SetBackground(BackgroundGroup::SSP, selected);
        backgrounds->Show(BackgroundGroup::WSP);
    }
    board->SpawnLevel(level);
    if (UIGroup* ui = UI()) {
        ui->ShowScreen(ui->ScreenInGame());
        if (auto* inGame = ui->ScreenInGame()) inGame->SetLevel(level);
    }
    m_ShownLevel = level;
    // Ends the praise of the previous win, since the overlay reads this flag whenever it draws.
    m_ShowWin = false;
    ShowCaption();
    engine::Log::Infof("FreePlay: level {}", level);
    if (ServicesController* services = Services()) services->PushEvent(TrackingEvent::PlayLevel());
}

// Mirrors StartLevel for the screw board, but does not write the level to the player record. The
// run's position lives in m_ShownLevel alone.
void FreePlayController::StartSspLevel(int level) {
    GamePlayGroup* gameplay = GamePlay();
    SSP::ScrewSortPuzzle* board = SSP();
    if (!gameplay || !board) {
        engine::Log::Error("FreePlay: the game scene has no gameplay group or screw board");
        return;
    }
    if (WSP::WaterSortPuzzle* balls = WSP()) SetActive(&balls->sceneObject(), false);
    SetActive(&board->sceneObject(), true);
    m_PlayingSsp = true;
    gameplay->SetGameState(GameState::InGame);
    if (BackgroundGroup* backgrounds = Background()) {
        std::string selected = PlayerData()->shopBG.select.value_or("");
        backgrounds->SetBackground(BackgroundGroup::SSP, selected);
        backgrounds->Show(BackgroundGroup::SSP);
    }
    board->SpawnLevel(level);
    if (UIGroup* ui = UI()) {
        ui->ShowScreen(ui->ScreenInGame());
        if (auto* inGame = ui->ScreenInGame()) inGame->SetLevel(level);
    }
    m_ShownLevel = level;
    m_ShowWin = false;
    ShowCaption();
    engine::Log::Infof("FreePlay: screw-sort level {}", level);
}

void FreePlayController::ShowCaption() {
    // One overlay serves all levels: it reads the members afresh on each draw, so later calls have
    // nothing to add.
    if (m_Overlay) return;
    engine::Ref<FreePlayController> self(this);
    m_Overlay = engine::Renderer::AddOverlay([self](std::vector<engine::DrawItem>& out, int w, int h) {
        // The renderer holds this callback separately from the controller, so it checks that the
        // controller still exists.
        if (!self || self->m_ShownLevel <= 0) return;
        // A screen over the game (the win screen, a popup) covers the caption too.
        if (UIGroup* ui = self->UI(); ui && ui->IsPauseGame()) return;
        // The in-game screen carries the level caption; only the praise is drawn here.
        if (!self->m_ShowWin) return;
        engine::DrawItem praise;
        praise.kind = engine::DrawItem::Text;
        praise.text.bold = true;
        praise.text.text = "Level complete!";
        // Placed in proportion to the window: at 1080 by 1920 the centre is at 540, 576 and the
        // text is 96 pixels high.
        praise.text.center = {w * 0.5f, h * 0.3f};
        praise.text.pixelHeight = h * 0.05f;
        praise.text.color = engine::Color::FromHex("#FFD75E");
        out.push_back(praise);
    });
}

void FreePlayController::OnDestroy() {
    // Zero stands for no overlay, so a controller that never started a level has nothing to
    // remove.
    if (m_Overlay) engine::Renderer::RemoveOverlay(m_Overlay);
    m_Overlay = 0;
}

void FreePlayController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent != EventList::GamePlay::LEVEL_WIN) return;
    if (GamePlayGroup* g = GamePlay()) g->SetGameState(GameState::Win);
    if (ServicesController* services = Services()) {
        TrackingEvent::GameOver over;
        over.result = true;
        services->PushEvent(over);
    }
    // The praise stays until the next starter clears the flag, which happens after nextLevelDelay.
    m_ShowWin = true;
    if (auto* confetti = Pool::Find<IConfettiGroup>())
        if (IConfetti* explosion = confetti->Explosion()) explosion->ShowRandomInArea();
    PayWin();
    StartRoutine(NextLevelAfterWin());
}

void FreePlayController::PayWin() {
    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay) return;
    constexpr int gold = UIController::WIN_GOLD;
    // The credit does not depend on the flying coins: without a UI or a coin path the gold is
    // still added and just the flight is skipped.
    gameplay->SetPlayerData([](PlayerSecret& p) { p.gold += gold; });
    UIGroup* ui = UI();
    auto* inGame = ui ? ui->ScreenInGame() : nullptr;
    if (auto* path = inGame ? inGame->GetComponent<EffectCoinSetup>() : nullptr) path->ShowAddGold(gold);
}

// Both branches go through the normal starters, so each following level gets the same setup as the
// first.
engine::Routine FreePlayController::NextLevelAfterWin() {
    co_await engine::Wait::Seconds(nextLevelDelay);
    if (m_PlayingSsp) {
        // Counts on from the level on screen, as the record holds no screw-sort progress here: 3
        // is followed by 4.
        StartSspLevel(m_ShownLevel + 1);
        co_return;
    }
    // Read after the wait, so the value stored at that moment counts; StartLevel then stores the
    // raised number.
    int next = PlayerData()->GetLevelModePlayInfo("NORMAL").level + 1;
    // The requested start level is used up; a later start would go by the record.
    startLevel = 0;
    StartLevel(next);
}

} // namespace Kelvo::Scenes
