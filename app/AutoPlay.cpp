#include "AutoPlay.h"
#include "AutoPlayPopups.h"
#include "AutoPlayShop.h"
#include "BoardReading.h"

#include "core/Controllers.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "sdk/AdOverlay.h"
#include "sdk/Vendors.h"
#include "services/ConsentController.h"
#include "services/ServicesController.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "ssp/Screw.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/Screens.h"
#include "ui/UIGroup.h"
#include "wsp/Ball.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"
#include "wsp/solver/Exact.h"
#include "wsp/solver/Search.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

// A sanitizer's allocator keeps its own count; the C library's would see none of its blocks.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELVO_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KELVO_SANITIZER_HEAP 1
#endif
#endif
#ifdef KELVO_SANITIZER_HEAP
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kelvo::cli {
namespace {

using namespace Kelvo;
namespace Solver = Kelvo::WSP::Solver;

constexpr int EXIT_LEVEL_STUCK = 6;
/// Seconds a screen is left to settle before it is tapped, as a player would look first.
constexpr double LOOK_SECONDS = 0.6;
/// Virtual seconds a result screen is given for an ad to play out and its buttons to come.
constexpr double AD_WAIT_SECONDS = 45;
/// Taps on one popup, without it giving way, before the run gives up on it.
constexpr int POPUP_TAPS = 5;

/// Bytes the allocator holds for live blocks. Unlike the resident size it does not
/// move with page reuse, freed blocks held back or the machine's load, so a leak
/// shows in it as steady growth.
size_t HeapInUse() {
#ifdef KELVO_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

/// What one level of the run was, for its line.
struct LevelRun {
    int levelObjectId = 0;
    int level = 0;
    std::string mode;
    std::string kind;
    int moves = 0;
    /// Gold paid in the shop at the level's start.
    int spent = 0;
    double startTime = 0;
    double seconds = 0;
    bool won = false;
    int index = 0;
};

class Driver {
public:
    Driver(engine::App& app, engine::SdlPlatform* screen, const AutoPlayOptions& options)
        : m_App(app), m_Screen(screen), m_Options(options) {}

    int Run();

private:
    static double Now() { return engine::Time::unscaledTime; }
    /// Once the quit is delivered (asked for, a closed window, a signal) frames no longer
    /// run and the clock stands still: every wait must end on it.
    bool Quitting() const { return m_App.isQuitting() || engine::Application::quitRequested; }
    void Frame() { m_App.Frame(); }
    void Wait(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end && !Quitting()) Frame();
    }
    void TapScreen(engine::Vector2 at) {
        engine::Input::InjectPointerDown(at);
        Frame();
        engine::Input::InjectPointerUp(at);
        Frame();
    }
    void TapWorld(engine::Vector3 at) {
        GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
        engine::Camera* cam = gameplay && gameplay->mainCamera ? gameplay->mainCamera.Get() : engine::Camera::main();
        if (cam) TapScreen(cam->WorldToScreenPoint(at));
    }
    bool Click(const engine::Button* button) {
        auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) return false;
        engine::Canvas::ForceLayout();
        TapScreen(canvas->CanvasToScreen(rect->center()));
        return true;
    }
    void Swipe(const engine::RectTransform* rect, float share) {
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) return;
        engine::Canvas::ForceLayout();
        const engine::Vector2 from = rect->center();
        const engine::Vector2 to{from.x + rect->worldRect().width * share, from.y};
        constexpr int STEPS = 8;
        engine::Input::InjectPointerDown(canvas->CanvasToScreen(from));
        Frame();
        for (int i = 1; i <= STEPS; ++i) {
            const float t = static_cast<float>(i) / STEPS;
            engine::Input::InjectPointerMove(canvas->CanvasToScreen({from.x + (to.x - from.x) * t, from.y}));
            Frame();
        }
        engine::Input::InjectPointerUp(canvas->CanvasToScreen(to));
        Frame();
    }
    PopupHands Hands() {
        return {[this](double s) { Wait(s); }, [this](const engine::Button* b) { return Click(b); },
                [this](const engine::RectTransform* r, float share) { Swipe(r, share); }};
    }
    /// In a window an ad stays until the player closes it: once that loses nothing, it is.
    void CloseFinishedAd() {
        if (engine::Application::isHeadless) return; // there the network ends its ads itself
        const engine::Text* countdown = Sdk::AdOverlayHost::Countdown();
        const engine::Button* close = Sdk::AdOverlayHost::CloseButton();
        if (!countdown || !close || !close->sceneObject().activeInHierarchy()) return;
        if (countdown->text.empty() || countdown->text == "Reward earned") Click(close);
    }
    /// Frames until `settled` holds, at most `seconds`.
    template <class F> bool WaitUntil(F settled, double seconds) {
        const double end = Now() + seconds;
        while (!settled()) {
            if (Now() > end || Quitting()) return false;
            CloseFinishedAd();
            Frame();
        }
        return true;
    }

    static int ActiveLevelObject(std::string& kind);
    static ScreenUI* FrontPausingScreen(UIGroup& ui);
    void Shot(const LevelRun& run, const char* moment);
    void PrintLine(const LevelRun& run);
    /// Taps through the screen in front. False when the run must stop here.
    bool HandleScreen(ScreenUI& front);
    /// Says why the run stops short, unless a quit cut the screen's waits short.
    bool StopHere(const std::string& why);
    static engine::Button* Shown(const engine::Ref<engine::Button>& button);
    static bool AdOnScreen();
    /// After a tap that asks for a rewarded ad: until `done`, or the ad has come and gone.
    template <class F> void WaitForAd(F done);
    void NoteWin();
    /// Prints the level's line and counts it as played.
    void FinishRun(bool won);
    bool HandleWin(ScreenUI& front);
    bool HandleReward(ScreenUI& front);
    bool HandleLose(ScreenUI& front);
    /// A popup with no handler of its own: the first of its buttons that moves on.
    bool HandleAnyPopup(ScreenUI& front);

    /// Which screen in front is met by which handler; the first match wins.
    struct ScreenHandler {
        bool (*matches)(ScreenUI&);
        bool (Driver::*handle)(ScreenUI&);
    };
    template <class T> static bool Is(ScreenUI& s) { return dynamic_cast<T*>(&s) != nullptr; }
    const std::vector<ScreenHandler> m_Handlers{
        {&Is<ScreenLevelWin>, &Driver::HandleWin},
        {&Is<ScreenRewardUnlock>, &Driver::HandleReward},
        {&Is<ScreenLevelLose>, &Driver::HandleLose},
    };
    void PlayBallSortMove();
    void PlayScrewSortMove();

    engine::App& m_App;
    engine::SdlPlatform* m_Screen;
    const AutoPlayOptions& m_Options;
    std::optional<LevelRun> m_Run;
    int m_Finished = 0;
    int m_Started = 0;
    int m_LastLevelObjectId = 0;
    const ScreenUI* m_PopupTapped = nullptr;
    int m_PopupTaps = 0;
    // The ball-sort plan and where it expects the board to be.
    std::vector<Solver::Move> m_Plan;
    std::vector<int> m_PlanBalls;
    size_t m_PlanStep = 0;
    std::vector<Solver::Tube> m_Expected;
    int m_LastScrewMoved = -1;
};

int Driver::ActiveLevelObject(std::string& kind) {
    if (auto* balls = Pool::Get<WSP::WaterSortPuzzle>(); balls && balls->IsActive() && balls->m_LevelObject) {
        kind = "wsp";
        return balls->m_LevelObject->GetInstanceID();
    }
    if (auto* screws = Pool::Get<SSP::ScrewSortPuzzle>(); screws && screws->IsActive() && screws->LevelObject()) {
        kind = "ssp";
        return screws->LevelObject()->GetInstanceID();
    }
    return 0;
}

ScreenUI* Driver::FrontPausingScreen(UIGroup& ui) {
    ScreenUI* front = nullptr;
    for (auto& s : ui.ListScreen())
        if (s && s->IsShow && s->IS_PAUSE_GAME() && (!front || s->ShowOrder > front->ShowOrder)) front = s.Get();
    return front;
}

void Driver::Shot(const LevelRun& run, const char* moment) {
    if (!m_Screen || m_Options.screenshotEvery <= 0 || run.index % m_Options.screenshotEvery != 0) return;
    std::string path =
        (std::filesystem::path(m_Options.screenshotDir) / fmt::format("level-{:03}-{}.png", run.index, moment)).string();
    std::string error;
    if (!m_Screen->SavePng(path, &error)) std::fprintf(stderr, "kelvo: could not write %s: %s\n", path.c_str(), error.c_str());
}

void Driver::PrintLine(const LevelRun& run) {
    nlohmann::ordered_json line;
    line["level"] = run.level;
    line["mode"] = run.mode;
    line["kind"] = run.kind;
    line["moves"] = run.moves;
    line["won"] = run.won;
    auto player = Pool::Get<PlayerSecret>();
    line["gold"] = player ? player->gold : 0;
    line["seconds"] = std::round(run.seconds * 100) / 100;
    line["spent"] = run.spent;
    line["heap_kb"] = HeapInUse() / 1024;
    std::cout << line.dump() << std::endl;
}

bool Driver::HandleScreen(ScreenUI& front) {
    Wait(LOOK_SECONDS);
    if (!front.IsShow) return true;
    for (const ScreenHandler& handler : m_Handlers)
        if (handler.matches(front)) {
            m_PopupTapped = nullptr;
            return (this->*handler.handle)(front);
        }
    return HandleAnyPopup(front);
}

bool Driver::StopHere(const std::string& why) {
    if (!Quitting()) std::cerr << "kelvo: autoplay: " << why << "; stopping here\n";
    return false;
}

engine::Button* Driver::Shown(const engine::Ref<engine::Button>& button) {
    return button && button->sceneObject().activeInHierarchy() && button->interactable() ? button.Get() : nullptr;
}

template <class F> void Driver::WaitForAd(F done) {
    const double asked = Now();
    double adSeen = -1;
    WaitUntil(
        [&] {
            if (AdOnScreen()) adSeen = Now();
            if (done()) return true;
            // No ad came within a moment, or the one that came has been gone a moment.
            return !AdOnScreen() && Now() > (adSeen < 0 ? asked + 2.0 : adSeen + 1.0);
        },
        AD_WAIT_SECONDS);
}

bool Driver::AdOnScreen() {
    auto* services = Controllers::Get<ServicesController>();
    return services && services->Vendors().max.IsShowingFullscreenAd();
}

void Driver::NoteWin() {
    // The result screens come only after a win, however the moment of it was missed.
    if (!m_Run || m_Run->won) return;
    m_Run->won = true;
    m_Run->seconds = Now() - m_Run->startTime;
}

void Driver::FinishRun(bool won) {
    if (!m_Run) return;
    m_Run->won = won;
    if (m_Run->seconds <= 0) m_Run->seconds = Now() - m_Run->startTime;
    PrintLine(*m_Run);
    m_Run.reset();
    ++m_Finished;
}

bool Driver::HandleWin(ScreenUI& front) {
    auto& win = static_cast<ScreenLevelWin&>(front);
    if (!win.IsPaid()) NoteWin();
    if (m_Run && m_Run->won) Shot(*m_Run, "win");
    // The buttons come after the bar and any interstitial; a player waits for them,
    // and sees to a screen that opens over this one (the reward) first.
    auto inFront = [&] { return win.IsShow && FrontPausingScreen(*Pool::Get<UIGroup>()) == &win; };
    if (!WaitUntil([&] { return !inFront() || (!AdOnScreen() && Shown(win.btnNoThanks)); }, AD_WAIT_SECONDS))
        return StopHere("the win screen never offered its gold");
    if (!inFront()) return true;
    if (m_Options.watchAds && Shown(win.btnRewardAdsGold)) {
        Click(Shown(win.btnRewardAdsGold));
        // Watched to the end it pays double; with no ad to show, the plain gold is still there.
        WaitForAd([&] { return win.IsPaid(); });
    }
    if (!win.IsPaid()) {
        WaitUntil([&] { return !AdOnScreen(); }, AD_WAIT_SECONDS);
        if (engine::Button* plain = Shown(win.btnNoThanks); plain && !win.IsPaid()) Click(plain);
    }
    if (!win.IsPaid())
        return StopHere("the win screen did not pay");
    if (m_Run && m_Run->won) FinishRun(true);
    // The coins fly, then the next level is asked for.
    WaitUntil([&] { return !inFront(); }, 10.0);
    return true;
}

bool Driver::HandleReward(ScreenUI& front) {
    auto& reward = static_cast<ScreenRewardUnlock&>(front);
    NoteWin();
    std::cerr << "autoplay: the bar's reward: " << reward.rewardShopItem.name << "\n";
    engine::Button* take = nullptr;
    if (m_Options.watchAds) take = Shown(reward.btnUse) ? Shown(reward.btnUse) : Shown(reward.btnClaimGold);
    if (take) {
        Click(take);
        WaitForAd([&] { return !reward.IsShow; });
    }
    if (!reward.IsShow) return true;
    WaitUntil([&] { return !AdOnScreen(); }, AD_WAIT_SECONDS);
    engine::Button* on = Shown(reward.btnSkip) ? Shown(reward.btnSkip) : Shown(reward.btnContinue);
    if (!on)
        return StopHere("the reward screen offers no way on");
    Click(on);
    return true;
}

bool Driver::HandleLose(ScreenUI& front) {
    auto& lose = static_cast<ScreenLevelLose&>(front);
    engine::Button* retry = Shown(lose.btnRetry);
    if (!retry)
        return StopHere("the lose screen offers no retry");
    FinishRun(false);
    Click(retry);
    WaitUntil([&] { return !lose.IsShow; }, 2.0);
    return true;
}

bool Driver::HandleAnyPopup(ScreenUI& front) {
    std::vector<engine::Button*> buttons = front.sceneObject().GetComponentsInChildren<engine::Button>();
    auto named = [&](std::string_view part) -> engine::Button* {
        for (engine::Button* b : buttons)
            if (b->interactable() && b->sceneObject().name.find(part) != std::string::npos) return b;
        return nullptr;
    };
    // A popup that stays in front however often it is tapped has no way on yet.
    m_PopupTaps = m_PopupTapped == &front ? m_PopupTaps + 1 : 1;
    m_PopupTapped = &front;
    if (m_PopupTaps > POPUP_TAPS)
        return StopHere(front.sceneObject().name + " does not move on when tapped");
    // Accept what it offers, else close it.
    for (std::string_view part : {"Continue", "Play", "Yes", "Claim", "Next", "Retry", "Close"})
        if (engine::Button* b = named(part)) return Click(b), true;
    return StopHere(front.sceneObject().name + " offers no button to tap");
}

// ---- ball sort

/// The board as the exact solver sees it: hidden balls stop a tap there too.
Solver::ExactPosition ReadPosition(const WSP::WaterSortPuzzle& board) {
    Solver::ExactPosition position;
    for (const WSP::Tube* t : board.listTube) {
        Solver::ExactTube tube;
        tube.capacity = t->isEnable && t->sceneObject().activeInHierarchy() ? t->MaxBall() : 0;
        for (const WSP::Ball* b : t->listBall) {
            tube.liquids.push_back(b->colorID);
            tube.hidden = b->isShowBlind ? tube.hidden + 1 : 0;
        }
        position.tubes.push_back(std::move(tube));
    }
    return position;
}

bool SameBoard(const std::vector<Solver::Tube>& a, const std::vector<Solver::Tube>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].balls != b[i].balls) return false;
    return true;
}

void Driver::PlayBallSortMove() {
    WSP::WaterSortPuzzle* board = Pool::Get<WSP::WaterSortPuzzle>();
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    auto settled = [&] {
        board = Pool::Get<WSP::WaterSortPuzzle>();
        gameplay = Pool::Get<GamePlayGroup>();
        return board && gameplay && board->isCanMove && gameplay->countMoving == 0 && !board->currentBall;
    };
    if (!settled()) return Frame();
    std::vector<Solver::Tube> now = ReadTubes(*board);
    if (m_PlanStep >= m_Plan.size() || !SameBoard(now, m_Expected)) {
        // The board is not where the plan expects (a tap carried more than
        // planned, or a new level): plan again from the board as it stands.
        // A plan of taps as the board carries them: the search moves single
        // balls and may split a run a tap would carry whole, which can lead
        // the board into a dead end. It stands in when the exact plan is not
        // found in time.
        auto game = Pool::Get<Game>();
        const auto count = game && game->isMultipleMove ? Solver::MoveCount::Taps : Solver::MoveCount::Balls;
        Solver::ExactBudget budget;
        budget.maxSeconds = 3;
        Solver::ExactResult exact = Solver::SolveExact(ReadPosition(*board), count, budget);
        if (exact.outcome == Solver::ExactOutcome::Solved) {
            m_Plan = exact.moves;
            m_PlanBalls = exact.ballCounts;
        } else {
            Solver::SolveSettings settings;
            settings.solveMaxTimeSeconds = 3.f;
            settings.solveMaxTryCount = 3'000'000;
            Solver::SolveResult result = Solver::Solve(now, settings);
            m_Plan = result.moves;
            m_PlanBalls = result.ballCounts;
        }
        m_PlanStep = 0;
        m_Expected = now;
        if (m_Plan.empty()) return Wait(0.5);
    }
    const Solver::Move move = m_Plan[m_PlanStep];
    const int balls = m_PlanStep < m_PlanBalls.size() ? m_PlanBalls[m_PlanStep] : 1;
    ++m_PlanStep;
    for (int i = 0; i < balls; ++i) {
        Solver::Tube& from = m_Expected[move.fromTube];
        if (from.IsEmpty()) break;
        m_Expected[move.toTube].AddBallAtTop(from.balls.back());
        from.RemoveBallAtTop();
    }
    auto centre = [](const WSP::Tube* t) {
        return t->tubeHitBox ? t->tubeHitBox->bounds().center : t->transform().position();
    };
    TapWorld(centre(board->listTube[move.fromTube]));
    WaitUntil([&] { return (board = Pool::Get<WSP::WaterSortPuzzle>()) && (board->currentBall || !board->IsActive()); },
              1.0);
    if (!board || !board->IsActive()) return;
    TapWorld(centre(board->listTube[move.toTube]));
    if (m_Run) ++m_Run->moves;
    WaitUntil(settled, 5.0);
}

// ---- screw sort

void Driver::PlayScrewSortMove() {
    SSP::ScrewSortPuzzle* puzzle = Pool::Get<SSP::ScrewSortPuzzle>();
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    auto settled = [&] {
        puzzle = Pool::Get<SSP::ScrewSortPuzzle>();
        gameplay = Pool::Get<GamePlayGroup>();
        return puzzle && gameplay && puzzle->isCanMove && gameplay->countMoving == 0 && !puzzle->currentScrew;
    };
    if (!settled()) return Frame();
    const auto& holes = puzzle->ListHole();
    const auto& screws = puzzle->ListScrew();
    auto occupant = [&](const SSP::ScrewHole* h) -> const SSP::Screw* {
        for (const SSP::Screw* s : screws)
            if (s->hole.Get() == h) return s;
        return nullptr;
    };
    const SSP::ScrewHole* empty = nullptr;
    for (const SSP::ScrewHole* h : holes)
        if (!occupant(h)) {
            empty = h;
            break;
        }
    if (!empty) return Wait(0.5);
    SSP::Screw* pick = nullptr;
    for (SSP::Screw* s : screws)
        if (!s->IsFitHole() && s->isCanMove && s->length == empty->length) {
            pick = s;
            break;
        }
    if (!pick) {
        // No screw belongs in the empty hole: park one whose own hole, once
        // freed, another waiting screw fits; never the one just parked.
        auto wanted = [&](const SSP::ScrewHole* h) {
            for (const SSP::Screw* s : screws)
                if (!s->IsFitHole() && s->length == h->length) return true;
            return false;
        };
        for (SSP::Screw* s : screws)
            if (!s->IsFitHole() && s->isCanMove && s->GetInstanceID() != m_LastScrewMoved && s->hole &&
                wanted(s->hole.Get())) {
                pick = s;
                break;
            }
        for (SSP::Screw* s : screws)
            if (!pick && !s->IsFitHole() && s->isCanMove) pick = s;
    }
    if (!pick) return Wait(0.5);
    m_LastScrewMoved = pick->GetInstanceID();
    auto centre = [](engine::BoxCollider2D* box, engine::Vector3 fallback) {
        return box ? box->bounds().center : fallback;
    };
    engine::Ref<SSP::Screw> picked(pick);
    TapWorld(centre(pick->boxCollider2D.Get(), pick->transform().position()));
    WaitUntil([&] { return (puzzle = Pool::Get<SSP::ScrewSortPuzzle>()) && puzzle->currentScrew.Get() == picked.Get(); },
              1.0);
    if (!puzzle || puzzle->currentScrew.Get() != picked.Get()) return;
    TapWorld(centre(empty->boxCollider2D.Get(), empty->transform().position()));
    if (m_Run) ++m_Run->moves;
    WaitUntil(settled, 5.0);
}

int Driver::Run() {
    const double bootEnd = Now() + 30;
    while (m_Finished < m_Options.levels) {
        if (Quitting()) return 0;
        CloseFinishedAd();
        Frame();
        GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
        UIGroup* ui = Pool::Get<UIGroup>();
        if (!gameplay || !ui) {
            // A player asked for consent before the game (an editor run always asks) answers it.
            auto* consent = engine::FindFirstObjectOfType<ConsentController>();
            const bool decline = m_Options.declineConsent;
            if (engine::Button* answer = consent ? Shown(decline ? consent->btnDecline : consent->btnAccept) : nullptr) {
                Wait(LOOK_SECONDS);
                std::cerr << (decline ? "autoplay: declining the consent asked for\n"
                                      : "autoplay: accepting the consent asked for\n");
                Click(answer);
                continue;
            }
            if (Now() > bootEnd) {
                std::fputs("kelvo: autoplay: the game scene never came up\n", stderr);
                return EXIT_LEVEL_STUCK;
            }
            continue;
        }
        std::string kind;
        const int levelObject = ActiveLevelObject(kind);
        if (levelObject && levelObject != m_LastLevelObjectId && gameplay->IsInGame()) {
            m_LastLevelObjectId = levelObject;
            LevelRun run;
            run.levelObjectId = levelObject;
            auto player = Pool::Get<PlayerSecret>();
            run.level = player->GetLevelModePlayInfo("NORMAL").level;
            run.mode = player->gameMode.value_or("");
            run.kind = kind;
            run.startTime = Now();
            run.index = ++m_Started;
            m_Run = run;
            m_Plan.clear();
            m_LastScrewMoved = -1;
            Wait(LOOK_SECONDS);
            Shot(*m_Run, "start");
            // Gold to spare goes on a new background before the first move, as a player spends it.
            if (m_Options.shop) VisitShop(*ui, Hands(), &m_Run->spent);
            continue;
        }
        if (m_Run && !m_Run->won && gameplay->IsWin()) {
            m_Run->won = true;
            m_Run->seconds = Now() - m_Run->startTime;
        }
        if (PlayPopups(*ui, Hands())) continue;
        if (ScreenUI* front = FrontPausingScreen(*ui)) {
            // A screen the driver cannot get past ends the run short of its levels.
            if (!HandleScreen(*front)) return Quitting() ? 0 : EXIT_LEVEL_STUCK;
            continue;
        }
        if (!m_Run || m_Run->won || !gameplay->IsInGame()) continue;
        if (Now() - m_Run->startTime > m_Options.levelBoundSeconds) {
            m_Run->seconds = Now() - m_Run->startTime;
            PrintLine(*m_Run);
            std::fprintf(stderr, "kelvo: autoplay: level %d was not finished within %.0f seconds\n", m_Run->level,
                         m_Options.levelBoundSeconds);
            return EXIT_LEVEL_STUCK;
        }
        if (kind == "wsp") PlayBallSortMove();
        else if (kind == "ssp") PlayScrewSortMove();
    }
    return 0;
}

} // namespace

int RunAutoPlay(engine::App& app, engine::SdlPlatform* screen, const AutoPlayOptions& options) {
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
    }
    Driver driver(app, screen, options);
    return driver.Run();
}

} // namespace kelvo::cli
