#include "Monkey.h"

#include "BoardInvariants.h"
#include "BoardReading.h"

#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "sdk/AdOverlay.h"
#include "ssp/Screw.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/ScreenUI.h"
#include "ui/UIGroup.h"
#include "wsp/Ball.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"
#include "wsp/solver/Search.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <random>
#include <string_view>

namespace kelvo::cli {
namespace {

using namespace Kelvo;
namespace Solver = Kelvo::WSP::Solver;

/// The monkey plays in streaks: a few taps that make progress, then a few
/// careless ones. Careless taps go to a board piece, a button or anywhere.
constexpr int CARELESS_PIECE_PERCENT = 45, CARELESS_BUTTON_PERCENT = 15;
/// Presses of its buttons that leave one screen in front before it counts as a dead end.
constexpr int STUCK_PRESSES = 8;

class Monkey {
public:
    Monkey(engine::App& app, const MonkeyOptions& options) : m_App(app), m_Options(options), m_Rng(options.seed) {}
    int Run();

private:
    int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Rng); }
    /// Frames until the next press: mostly soon (mid-animation), sometimes after a look.
    int Gap() {
        const int r = Roll(0, 99);
        return r < 45 ? Roll(0, 3) : r < 80 ? Roll(4, 20) : Roll(21, 90);
    }

    std::optional<engine::Vector2> WorldToScreen(engine::Vector3 at) const;
    std::optional<engine::Vector2> InBox(const engine::BoxCollider2D* box, engine::Vector3 fallback, bool jitter);
    std::optional<engine::Vector2> OnButton(const engine::Button* button);
    std::optional<engine::Vector2> CarelessPoint();
    std::optional<engine::Vector2> HelpfulPoint();
    std::optional<engine::Vector2> BallSortStep(WSP::WaterSortPuzzle& board);
    std::optional<engine::Vector2> ScrewSortStep(SSP::ScrewSortPuzzle& puzzle);

    engine::App& m_App;
    const MonkeyOptions& m_Options;
    std::mt19937_64 m_Rng;
    // The ball-sort plan and the board it expects after its last step.
    std::vector<Solver::Move> m_Plan;
    std::vector<int> m_PlanBalls;
    size_t m_PlanStep = 0;
    std::vector<Solver::Tube> m_Expected;
    int m_LastScrewMoved = -1;
    /// What the latest taps aimed at, printed with a breach to replay it by eye.
    std::string m_Aim;
    std::deque<std::string> m_Recent;
    int m_FrontScreen = 0;
    int m_FrontPresses = 0;

public:
    int m_ScreensPutAway = 0;
};

std::optional<engine::Vector2> Monkey::WorldToScreen(engine::Vector3 at) const {
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    engine::Camera* cam = gameplay && gameplay->mainCamera ? gameplay->mainCamera.Get() : engine::Camera::main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(at);
}

std::optional<engine::Vector2> Monkey::InBox(const engine::BoxCollider2D* box, engine::Vector3 fallback, bool jitter) {
    engine::Vector3 at = fallback;
    if (box) {
        const engine::Bounds b = box->bounds();
        at = b.center;
        if (jitter) at = at + engine::Vector3{Uniform(-b.extents.x, b.extents.x), Uniform(-b.extents.y, b.extents.y), 0};
    }
    return WorldToScreen(at);
}

std::optional<engine::Vector2> Monkey::OnButton(const engine::Button* button) {
    auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return std::nullopt;
    engine::Canvas::ForceLayout();
    return canvas->CanvasToScreen(rect->center());
}

std::optional<engine::Vector2> Monkey::CarelessPoint() {
    const int r = Roll(0, 99);
    if (r < CARELESS_PIECE_PERCENT) {
        if (auto* board = Pool::Get<WSP::WaterSortPuzzle>(); board && board->IsActive() && !board->listTube.empty()) {
            const int i = Roll(0, static_cast<int>(board->listTube.size()) - 1);
            const WSP::Tube* t = board->listTube[i];
            m_Aim = fmt::format("near tube {}", i);
            return InBox(t->tubeHitBox.Get(), t->transform().position(), true);
        }
        if (auto* puzzle = Pool::Get<SSP::ScrewSortPuzzle>(); puzzle && puzzle->IsActive()) {
            const auto& screws = puzzle->ListScrew();
            const auto& holes = puzzle->ListHole();
            if (Roll(0, 1) == 0 && !screws.empty()) {
                const int i = Roll(0, static_cast<int>(screws.size()) - 1);
                const SSP::Screw* s = screws[i];
                m_Aim = fmt::format("near screw {}", i);
                return InBox(s->boxCollider2D.Get(), s->transform().position(), true);
            }
            if (!holes.empty()) {
                const int i = Roll(0, static_cast<int>(holes.size()) - 1);
                const SSP::ScrewHole* h = holes[i];
                m_Aim = fmt::format("near hole {}", i);
                return InBox(h->boxCollider2D.Get(), h->transform().position(), true);
            }
        }
    } else if (r < CARELESS_PIECE_PERCENT + CARELESS_BUTTON_PERCENT) {
        std::vector<engine::Button*> buttons = engine::FindObjectsOfType<engine::Button>();
        if (!buttons.empty()) {
            const engine::Button* b = buttons[Roll(0, static_cast<int>(buttons.size()) - 1)];
            m_Aim = "button " + b->sceneObject().name;
            return OnButton(b);
        }
    }
    m_Aim = "anywhere";
    return engine::Vector2{Uniform(0, static_cast<float>(engine::Screen::width)),
                           Uniform(0, static_cast<float>(engine::Screen::height))};
}

std::optional<engine::Vector2> Monkey::HelpfulPoint() {
    if (engine::Button* close = Sdk::AdOverlayHost::CloseButton(); close && close->IsInteractableInHierarchy()) {
        m_Aim = "the ad's close button";
        return OnButton(close);
    }
    if (UIGroup* ui = Pool::Get<UIGroup>()) {
        ScreenUI* front = nullptr;
        for (auto& s : ui->ListScreen())
            if (s && s->IsShow && s->IS_PAUSE_GAME() && (!front || s->ShowOrder > front->ShowOrder)) front = s.Get();
        if (front) {
            // The way on: accept what the screen offers, take the plain gold, go back or close it.
            engine::Button* way = nullptr;
            std::vector<engine::Button*> buttons = front->sceneObject().GetComponentsInChildren<engine::Button>();
            for (std::string_view part :
                 {"Continue", "Next", "Play", "Yes", "ClaimNormal", "Claim", "Retry", "NoThanks", "Back", "Close"})
                for (engine::Button* b : buttons)
                    if (!way && b->IsInteractableInHierarchy() && b->sceneObject().name.find(part) != std::string::npos)
                        way = b;
            // Nothing to press yet (the bar still fills), or something over it (an ad):
            // a press there would not reach the button, so it is no press of it.
            std::optional<engine::Vector2> point = way ? OnButton(way) : std::nullopt;
            engine::EventSystem* events = engine::EventSystem::current();
            if (!point || !events || events->Pick(*point) != &way->sceneObject()) return std::nullopt;
            // A screen still in front after many presses of its way on has no way out a
            // player could find: say so and put it away, so the run goes on to the boards.
            m_FrontPresses = front->GetInstanceID() == m_FrontScreen ? m_FrontPresses + 1 : 1;
            m_FrontScreen = front->GetInstanceID();
            if (m_FrontPresses > STUCK_PRESSES) {
                std::fprintf(stderr, "kelvo: monkey: %s offers no way out after %d presses; hidden by hand\n",
                             front->sceneObject().name.c_str(), STUCK_PRESSES);
                ++m_ScreensPutAway;
                m_FrontPresses = 0;
                ui->HideScreen(front, false);
                return std::nullopt;
            }
            m_Aim = fmt::format("{} on {}", way->sceneObject().name, front->sceneObject().name);
            return point;
        }
    }
    if (auto* board = Pool::Get<WSP::WaterSortPuzzle>(); board && board->IsActive() && board->m_LevelObject)
        return BallSortStep(*board);
    if (auto* puzzle = Pool::Get<SSP::ScrewSortPuzzle>(); puzzle && puzzle->IsActive() && puzzle->LevelObject())
        return ScrewSortStep(*puzzle);
    return std::nullopt;
}

/// Which board is up and how it stands, for the record of the latest taps.
std::string BoardState() {
    std::string state;
    if (auto* b = Pool::Get<WSP::WaterSortPuzzle>(); b && b->IsActive())
        state += fmt::format("balls: {}{} ", b->currentBall ? "held " : "", b->isCanMove ? "free" : "moving");
    if (auto* p = Pool::Get<SSP::ScrewSortPuzzle>(); p && p->IsActive())
        state += fmt::format("screws: {}{} ", p->currentScrew ? "lifted " : "", p->isCanMove ? "free" : "moving");
    if (GamePlayGroup* g = Pool::Get<GamePlayGroup>())
        state += fmt::format("countMoving {}{}", g->countMoving, g->IsInGame() ? "" : g->IsWin() ? ", won" : ", not in game");
    return state;
}

bool SameBalls(const std::vector<Solver::Tube>& a, const std::vector<Solver::Tube>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].balls != b[i].balls) return false;
    return true;
}

std::optional<engine::Vector2> Monkey::BallSortStep(WSP::WaterSortPuzzle& board) {
    auto centre = [&](const WSP::Tube* t) { return InBox(t->tubeHitBox.Get(), t->transform().position(), false); };
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    const bool settled = board.isCanMove && gameplay && gameplay->countMoving == 0;
    if (WSP::Ball* held = board.currentBall) {
        // Carry the held ball where the plan wants it, or put it back.
        if (m_PlanStep < m_Plan.size() && held->tube == board.listTube[m_Plan[m_PlanStep].fromTube]) {
            const Solver::Move move = m_Plan[m_PlanStep];
            const int balls = m_PlanStep < m_PlanBalls.size() ? m_PlanBalls[m_PlanStep] : 1;
            ++m_PlanStep;
            for (int i = 0; i < balls && !m_Expected[move.fromTube].IsEmpty(); ++i) {
                m_Expected[move.toTube].AddBallAtTop(m_Expected[move.fromTube].balls.back());
                m_Expected[move.fromTube].RemoveBallAtTop();
            }
            m_Aim = fmt::format("plan: drop on tube {}", move.toTube);
            return centre(board.listTube[move.toTube]);
        }
        m_Aim = "plan: put the held ball back";
        return held->tube ? centre(held->tube) : std::nullopt;
    }
    if (!settled) return std::nullopt;
    std::vector<Solver::Tube> now = ReadTubes(board);
    if (m_PlanStep >= m_Plan.size() || !SameBalls(now, m_Expected)) {
        Solver::SolveSettings settings;
        settings.solveMaxTimeSeconds = 1.f;
        settings.solveMaxTryCount = 500'000;
        Solver::SolveResult result = Solver::Solve(now, settings);
        m_Plan = result.moves;
        m_PlanBalls = result.ballCounts;
        m_PlanStep = 0;
        m_Expected = now;
        if (m_Plan.empty()) return std::nullopt;
    }
    m_Aim = fmt::format("plan: lift from tube {}", m_Plan[m_PlanStep].fromTube);
    return centre(board.listTube[m_Plan[m_PlanStep].fromTube]);
}

std::optional<engine::Vector2> Monkey::ScrewSortStep(SSP::ScrewSortPuzzle& puzzle) {
    const auto& holes = puzzle.ListHole();
    const auto& screws = puzzle.ListScrew();
    auto occupant = [&](const SSP::ScrewHole* h) -> const SSP::Screw* {
        for (const SSP::Screw* s : screws)
            if (s->hole.Get() == h) return s;
        return nullptr;
    };
    const SSP::ScrewHole* empty = nullptr;
    for (const SSP::ScrewHole* h : holes)
        if (!occupant(h)) empty = h;
    if (!empty) return std::nullopt;
    // The screw that belongs in the empty hole, else one whose own hole a
    // waiting screw fits, never the one just parked, else any loose one.
    SSP::Screw* pick = nullptr;
    for (SSP::Screw* s : screws)
        if (!pick && !s->IsFitHole() && s->isCanMove && s->length == empty->length) pick = s;
    auto wanted = [&](const SSP::ScrewHole* h) {
        for (const SSP::Screw* s : screws)
            if (!s->IsFitHole() && s->length == h->length) return true;
        return false;
    };
    for (SSP::Screw* s : screws)
        if (!pick && !s->IsFitHole() && s->isCanMove && s->GetInstanceID() != m_LastScrewMoved && s->hole &&
            wanted(s->hole.Get()))
            pick = s;
    for (SSP::Screw* s : screws)
        if (!pick && !s->IsFitHole() && s->isCanMove) pick = s;
    if (!pick) return std::nullopt;
    if (puzzle.currentScrew.Get() == pick && !pick->isInHole) {
        m_LastScrewMoved = pick->GetInstanceID();
        m_Aim = "plan: the empty hole";
        return InBox(empty->boxCollider2D.Get(), empty->transform().position(), false);
    }
    m_Aim = "plan: lift a loose screw";
    return InBox(pick->boxCollider2D.Get(), pick->transform().position(), false);
}

int Monkey::Run() {
    BoardWatch watch;
    int taps = 0, wins = 0;
    bool wasWin = false;
    int nextPress = 0, release = -1;
    engine::Vector2 at{};
    const bool trace = std::getenv("KELVO_MONKEY_TRACE") != nullptr;
    bool helpful = false;
    int streak = 0;
    auto summary = [&](int frames, const std::optional<Breach>& breach) {
        nlohmann::ordered_json line;
        line["seed"] = m_Options.seed;
        line["frames"] = frames;
        line["taps"] = taps;
        line["ball_levels"] = watch.ballLevels();
        line["screw_levels"] = watch.screwLevels();
        line["wins"] = wins;
        line["screens_put_away"] = m_ScreensPutAway;
        auto player = Pool::Get<PlayerSecret>();
        line["level"] = player ? player->GetLevelModePlayInfo("NORMAL").level : 0;
        line["broken"] = breach ? breach->invariant : "";
        std::cout << line.dump() << std::endl;
    };
    for (int frame = 0; frame < m_Options.frames; ++frame) {
        // After the quit is delivered no frame runs: the run ends with the quit.
        if (m_App.isQuitting() || engine::Application::quitRequested) {
            summary(frame, std::nullopt);
            return 0;
        }
        if (release >= 0 && frame >= release) {
            engine::Input::InjectPointerUp(at);
            release = -1;
            nextPress = frame + 1 + Gap();
        } else if (release < 0 && frame >= nextPress) {
            if (--streak <= 0) {
                helpful = !helpful;
                streak = helpful ? Roll(3, 14) : Roll(1, 6);
            }
            std::optional<engine::Vector2> point = helpful ? HelpfulPoint() : std::nullopt;
            if (!point) point = CarelessPoint();
            if (point) {
                m_Recent.push_back(fmt::format("frame {}: press at ({:.0f}, {:.0f}), {} [{}]", frame, point->x, point->y,
                                               m_Aim, BoardState()));
                if (trace) std::fprintf(stderr, "monkey: %s\n", m_Recent.back().c_str());
                if (m_Recent.size() > 12) m_Recent.pop_front();
                at = *point;
                engine::Input::InjectPointerMove(at);
                engine::Input::InjectPointerDown(at);
                release = frame + Roll(1, 3);
                ++taps;
            }
        }
        m_App.Frame();
        if (GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>()) {
            wins += gameplay->IsWin() && !wasWin;
            wasWin = gameplay->IsWin();
        }
        if (std::optional<Breach> breach = watch.Check()) {
            std::fprintf(stderr, "kelvo: monkey: seed %llu frame %d: invariant broken: %s (%s)\n",
                         static_cast<unsigned long long>(m_Options.seed), frame, breach->invariant.c_str(),
                         breach->detail.c_str());
            for (const std::string& tap : m_Recent) std::fprintf(stderr, "  %s\n", tap.c_str());
            summary(frame, breach);
            return EXIT_INVARIANT_BROKEN;
        }
    }
    summary(m_Options.frames, std::nullopt);
    return 0;
}

} // namespace

int RunMonkey(engine::App& app, const MonkeyOptions& options) {
    Monkey monkey(app, options);
    return monkey.Run();
}

} // namespace kelvo::cli
