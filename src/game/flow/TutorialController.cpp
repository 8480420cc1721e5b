#include "game/flow/TutorialController.h"

#include "core/Controllers.h"
#include "core/EventList.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "game/GameMode.h"
#include "game/GamePlayGroup.h"
#include "ssp/Screw.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/TutorialPanel.h"
#include "ui/UIGroup.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"

namespace Kelvo {

namespace {
ScreenInGame* InGame() {
    UIGroup* ui = _BaseBehaviour::UI();
    return ui ? ui->ScreenInGame() : nullptr;
}

/// The panel with these words; none hides it.
void SetTutorialPanel(std::string_view words = {}) {
    ScreenInGame* inGame = InGame();
    if (!inGame || !inGame->tutorialSSP) return;
    TutorialPanel* panel = inGame->tutorialSSP->GetComponent<TutorialPanel>();
    if (words.empty()) {
        if (panel) panel->Hide();
        else inGame->tutorialSSP->SetActive(false);
    } else if (panel) {
        panel->Show(words);
    } else {
        inGame->tutorialSSP->SetActive(true);
    }
}

void HideBlindNotice() {
    if (ScreenInGame* inGame = InGame(); inGame && inGame->blindNotice) inGame->blindNotice->Hide();
}

void HideHand() {
    GamePlayGroup* gameplay = _BaseBehaviour::GamePlay();
    if (!gameplay || !gameplay->tutorialHand) return;
    engine::Tweens::Kill(gameplay->tutorialHand.Get(), false);
    gameplay->tutorialHand->SetActive(false);
}

void SetMoveHint(bool on) {
    if (WSP::WaterSortPuzzle* board = _BaseBehaviour::WSP()) board->isShowHintCanMove = on;
}

bool IsBallLifted() {
    WSP::WaterSortPuzzle* board = _BaseBehaviour::WSP();
    return board && board->currentBall;
}
} // namespace

void TutorialController::LocateController() { Controllers::Add<TutorialController>(this); }
bool TutorialController::IsActive() const { return sceneObject().activeInHierarchy(); }

void TutorialController::OnEventRaise(std::string_view gameEvent, EventParam) {
    using G = EventList::GamePlay;
    if (gameEvent == G::NEW_GAME_NORMAL || gameEvent == G::NEW_GAME_BOSS) CheckNewGame();
    // The daily is played beside the progression: the level waiting behind it brings its tutorial back.
    else if (gameEvent == G::NEW_GAME_SPECIAL || gameEvent == G::NEW_GAME_DAILY) {
        HideAll();
        CheckBlindNotice();
    } else if (gameEvent == G::WSP_SELECT_TUBE) {
        // The first ball moved has shown what a hidden ball does.
        HideBlindNotice();
    }
    if (auto it = m_DictYieldWait.find(gameEvent); it != m_DictYieldWait.end()) {
        auto wait = it->second;
        m_DictYieldWait.erase(it);
        wait->isKeepWaiting = false;
    }
}

std::shared_ptr<EventYieldWait> TutorialController::WaitForEvent(std::string_view gameEvent) {
    auto wait = std::make_shared<EventYieldWait>();
    m_DictYieldWait[std::string(gameEvent)] = wait;
    return wait;
}

void TutorialController::HideAll() {
    HideHand();
    SetTutorialPanel();
    HideBlindNotice();
    SetMoveHint(false);
    if (m_HasRoutine) StopRoutine(m_Routine);
    m_HasRoutine = false;
    m_Running = Kind::None;
}

void TutorialController::CheckNewGame() {
    HideAll();
    auto player = PlayerData();
    auto game = Game();
    Kind kind = Kind::None;
    if (game->isHaveBossLevel) {
        const int normal = player->GetLevelModePlayInfo("NORMAL").level;
        if (player->bossMode.level == 1 && GameMode::Is(player->gameMode, GameMode::BOSS)) kind = Kind::ScrewSort;
        else if ((normal == 1 || normal == 2) && GameMode::Is(player->gameMode, GameMode::NORMAL)) kind = Kind::BallSort;
    } else {
        if (player->level == 1) kind = Kind::ScrewSort;
        else if (player->level == 2) kind = Kind::BallSort;
    }
    // A tutorial teaches the puzzle on the screen, never the hidden one.
    SSP::ScrewSortPuzzle* screws = SSP();
    WSP::WaterSortPuzzle* balls = WSP();
    if (kind == Kind::ScrewSort && !(screws && screws->IsActive())) kind = Kind::None;
    if (kind == Kind::BallSort && !(balls && balls->IsActive())) kind = Kind::None;
    if (kind == Kind::None) return CheckBlindNotice();
    m_Running = kind;
    m_Routine = StartRoutine(kind == Kind::ScrewSort ? ScrewSortTutorial() : BallSortTutorial());
    m_HasRoutine = true;
}

std::pair<int, int> TutorialController::ScrewTutorialHoles() {
    SSP::ScrewSortPuzzle* board = SSP();
    if (!board) return {-1, -1};
    const auto& holes = board->ListHole();
    const auto& screws = board->ListScrew();
    auto holeIndex = [&](const SSP::ScrewHole* hole) {
        for (size_t i = 0; i < holes.size(); ++i)
            if (holes[i] == hole) return static_cast<int>(i);
        return -1;
    };
    int empty = -1;
    for (size_t i = 0; i < holes.size() && empty < 0; ++i) {
        bool taken = false;
        for (const SSP::Screw* s : screws) taken = taken || s->hole.Get() == holes[i];
        if (!taken) empty = static_cast<int>(i);
    }
    if (empty < 0) return {-1, -1};
    int from = -1;
    for (const SSP::Screw* s : screws)
        if (!s->IsFitHole() && s->isCanMove && s->length == holes[empty]->length) {
            from = holeIndex(s->hole.Get());
            break;
        }
    return {from, empty};
}

bool TutorialController::IsSeenBlindNotice() { return engine::PlayerPrefs::GetInt(BLIND_NOTICE_KEY, 0) != 0; }

void TutorialController::CheckBlindNotice() {
    WSP::WaterSortPuzzle* balls = WSP();
    if (!balls || !balls->IsActive() || !balls->isBlindMode || IsSeenBlindNotice()) return;
    ScreenInGame* inGame = InGame();
    if (!inGame || !inGame->blindNotice) return;
    inGame->blindNotice->Show(TEXT_BLIND);
    // Seen once it is shown: a player who leaves the level has still read it.
    engine::PlayerPrefs::SetInt(BLIND_NOTICE_KEY, 1);
    engine::PlayerPrefs::Save();
}

engine::Routine TutorialController::ScrewSortTutorial() {
    auto [from, to] = ScrewTutorialHoles();
    SSP::ScrewSortPuzzle* board = SSP();
    // A board with nothing to teach (no empty hole, no screw for it) is left free.
    if (!board || from < 0 || to < 0) {
        m_Running = Kind::None;
        co_return;
    }
    board->ShowTutorialHandAtHole(from);
    SetTutorialPanel(TEXT_SSP_SCREW);
    co_await engine::Wait::Custom(WaitForEvent(EventList::GamePlay::SSP_SELECT_SCREW));
    if ((board = SSP())) board->ShowTutorialHandAtHole(to);
    SetTutorialPanel(TEXT_SSP_HOLE);
    co_await engine::Wait::Custom(WaitForEvent(EventList::GamePlay::SSP_SELECT_HOLE));
    HideHand();
    SetTutorialPanel();
    if ((board = SSP())) board->SetDoneTutorial();
    m_Running = Kind::None;
}

engine::Routine TutorialController::BallSortTutorial() {
    SetMoveHint(true);
    // The predicates hold plain pointers (the frame keeps the waits alive): GCC 12
    // releases a lambda's owning capture twice when a routine is stopped inside its co_await.
    auto won = WaitForEvent(EventList::GamePlay::LEVEL_WIN);
    EventYieldWait* win = won.get();
    while (win->isKeepWaiting) {
        SetTutorialPanel(TEXT_WSP_LIFT);
        auto lifted = WaitForEvent(EventList::GamePlay::WSP_SELECT_BALL);
        co_await engine::Wait::Until([lift = lifted.get(), win] { return !lift->isKeepWaiting || !win->isKeepWaiting; });
        if (!win->isKeepWaiting) break;
        auto game = Game();
        SetTutorialPanel(game && game->isFreeRule ? TEXT_WSP_DROP_FREE : TEXT_WSP_DROP);
        // A ball put back where it came from starts the lesson over.
        auto dropped = WaitForEvent(EventList::GamePlay::WSP_SELECT_TUBE);
        co_await engine::Wait::Until([drop = dropped.get(), win] {
            return !drop->isKeepWaiting || !win->isKeepWaiting || !IsBallLifted();
        });
        if (!dropped->isKeepWaiting) break;
    }
    SetTutorialPanel();
    if (win->isKeepWaiting) co_await engine::Wait::Custom(won);
    SetMoveHint(false);
    m_Running = Kind::None;
}

engine::Routine TutorialController::TemplateTutorial() {
    co_await engine::Wait::Custom(WaitForEvent("EventList.GamePlay.GAME_EVENT_1"));
    co_await engine::Wait::Custom(WaitForEvent("EventList.GamePlay.GAME_EVENT_2"));
}

} // namespace Kelvo
