#include "Commands.h"
#include "LevelInput.h"
#include "OptimalSolve.h"
#include "OptionChecks.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "wsp/LevelCatalogue.h"
#include "wsp/gen/LevelGenerator.h"
#include "wsp/solver/Search.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace kelvo::cli {
namespace {

using Kelvo::WSP::LevelData;
namespace Solver = Kelvo::WSP::Solver;

constexpr double MAX_SECONDS = 86'400;
constexpr long long MAX_TRIES = 1'000'000'000'000LL;
/// The budget ran out before the search had looked everywhere; as --optimal says it.
constexpr int SEARCH_UNKNOWN = OPTIMAL_UNKNOWN;

nlohmann::ordered_json Moves(const std::vector<Solver::Move>& moves) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& m : moves) out.push_back({m.fromTube, m.toTube});
    return out;
}

const char* Why(Solver::StopReason r) {
    switch (r) {
    case Solver::StopReason::Exhausted: return "every position was searched";
    case Solver::StopReason::FirstResult: return "stopped at the first result";
    case Solver::StopReason::TimeLimit: return "the time budget ran out";
    case Solver::StopReason::TryLimit: return "the try budget ran out";
    case Solver::StopReason::Cancelled: return "cancelled";
    }
    return "";
}

struct Options {
    int level = 0;
    int seed = 0;
    int colors = 0;
    std::string input;
    bool optimal = false;
    std::string count = "taps";
    bool stopOnFirst = false;
    double maxSeconds = 0;
    long long maxTries = 0;
};

/// The level given as one JSON object (its "blind" member included), or nullopt
/// after one line on stderr.
std::optional<Position> ReadInput(const std::string& name) {
    std::string error;
    std::optional<std::string> text = ReadLevelText(name, error);
    std::optional<Position> position;
    if (text) position = ParseLevelInput(*text, name == "-" ? "standard input" : name, error);
    if (!position) std::cerr << "kelvo solve: " << error << '\n';
    return position;
}

/// The design's search: its best solution, the replay on the board, and what it tried.
int SolveBySearch(const Options& o, const Solver::LevelInput& position) {
    Solver::SolveSettings settings;
    settings.isStopOnFirstResult = o.stopOnFirst;
    if (o.maxSeconds > 0) settings.solveMaxTimeSeconds = static_cast<float>(o.maxSeconds);
    if (o.maxTries > 0) settings.solveMaxTryCount = o.maxTries;
    Solver::SolveResult r = Solver::Solve(position, settings);
    const bool found = !r.moves.empty();
    nlohmann::ordered_json out;
    out["found"] = found;
    out["exhausted"] = r.IsBudgetExhausted();
    out["moves"] = Moves(r.ballMoves);
    out["replay"] = Moves(r.moves);
    out["replayBalls"] = r.ballCounts;
    out["tries"] = r.tryCount;
    out["results"] = r.resultCount;
    out["seconds"] = r.seconds;
    std::cout << out.dump() << '\n' << std::flush;
    if (!found) {
        bool solved = true;
        for (const Solver::Tube& t : Solver::BuildTubes(position)) solved = solved && t.IsSolve();
        if (solved) {
            std::cerr << "kelvo solve: the level is already solved; there is no move to make\n";
        } else if (r.IsBudgetExhausted()) {
            // Not the same as no solution: a bigger budget may well find one.
            std::cerr << "kelvo solve: no solution found before " << Why(r.stopReason) << " (" << r.tryCount
                      << " tries); a bigger budget may find one\n";
            return SEARCH_UNKNOWN;
        } else {
            std::cerr << "kelvo solve: no solution found (" << Why(r.stopReason) << ", " << r.tryCount << " tries)\n";
        }
        return 1;
    }
    return std::cout ? 0 : 1;
}

/// The proven optimum in taps or balls, or the proof that nothing wins.
int SolveOptimally(const Options& o, const Position& position) {
    Solver::ExactBudget budget;
    if (o.maxSeconds > 0) budget.maxSeconds = o.maxSeconds;
    const OptimalAnswer answer = SolveOptimal(position.level, position.blind, *ParseMoveCount(o.count), budget);
    std::cout << answer.json.dump() << '\n' << std::flush;
    if (answer.exitCode == OPTIMAL_NO_WIN)
        std::cerr << "kelvo solve: proven: no sequence of moves wins this position\n";
    else if (answer.exitCode == OPTIMAL_UNKNOWN)
        std::cerr << "kelvo solve: the budget ran out before the optimum was proven\n";
    else if (!std::cout)
        return 1;
    return answer.exitCode;
}

} // namespace

void AddSolveCommand(CLI::App& app, Runner& run) {
    auto o = std::make_shared<Options>();
    CLI::App* solve = app.add_subcommand("solve", "Solve a ball-sort level and print the solution as JSON");
    auto* level = solve->add_option("--level", o->level, "Level number of the catalogue, 1 to 1,000,000,000")
                      ->check(WholeRange(1, 1'000'000'000));
    auto* seed = solve->add_option("--seed", o->seed, "Generator seed (with --colors, 4 balls per colour)")
                     ->check(WholeRange(INT_MIN, INT_MAX));
    auto* colors = solve->add_option("--colors", o->colors, "Colours of the generated level, 1 to 64")
                       ->check(WholeRange(1, 64));
    auto* input = solve->add_option("--input", o->input,
                                    "A level as one JSON object in the shape `levels wsp` prints; - for standard input");
    level->excludes(seed)->excludes(colors)->excludes(input);
    input->excludes(seed)->excludes(colors);
    seed->needs(colors);
    colors->needs(seed);
    auto* optimal = solve->add_flag("--optimal", o->optimal,
                                    "Prove the fewest moves that win (or that nothing does) instead of searching");
    solve->add_option("--count", o->count, "With --optimal: count taps (default) or single balls")
        ->check(CLI::IsMember({"taps", "balls"}))
        ->needs(optimal);
    solve->add_flag("--stop-on-first", o->stopOnFirst, "Stop at the first solution found")->excludes(optimal);
    solve->add_option("--max-seconds", o->maxSeconds, "Time budget in seconds, 0.001 to 86400 (default 120; none with --optimal)")
        ->check(NumberRange(0.001, MAX_SECONDS, "seconds"));
    solve->add_option("--max-tries", o->maxTries, "Try budget, 1 to 1,000,000,000,000 (default 10,000,000)")
        ->check(WholeRange(1, MAX_TRIES))
        ->excludes(optimal);
    solve->callback([o, level, seed, input, &run] {
        run = [o, level, seed, input]() -> int {
            if (!*level && !*seed && !*input) {
                std::cerr << "kelvo solve: give --level N, --seed S --colors C, or --input FILE\n";
                return 2;
            }
            engine::Log::SetFilter(engine::LogType::Warning);
            Position position;
            if (*level) {
                // Exactly what `levels wsp` prints for this level.
                const Kelvo::WSP::CatalogueLevel dealt = Kelvo::WSP::LevelCatalogue::LoadShipped().GetLevel(o->level);
                position = {SolverInputOf(dealt.levelData), dealt.isBlindMode};
            } else if (*seed) {
                position.level =
                    SolverInputOf(Kelvo::WSP::LevelGenerator::SimpleGenerateValidLevel(o->seed, o->colors, 4));
            } else if (auto read = ReadInput(o->input)) {
                position = std::move(*read);
            } else {
                return 2;
            }
            return o->optimal ? SolveOptimally(*o, position) : SolveBySearch(*o, position.level);
        };
    });
}

} // namespace kelvo::cli
