#include "Commands.h"

#include "engine/core/Log.h"
#include "wsp/BoardTemplates.h"
#include "wsp/LevelCatalogue.h"
#include "wsp/gen/LevelGenerator.h"
#include "wsp/solver/Search.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace kelvo::cli {
namespace {

using Kelvo::WSP::LevelData;
namespace Solver = Kelvo::WSP::Solver;

constexpr double MAX_SECONDS = 86'400;
constexpr long long MAX_TRIES = 1'000'000'000'000LL;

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
    bool stopOnFirst = false;
    double maxSeconds = 0;
    long long maxTries = 0;
};

Solver::LevelInput ToInput(const LevelData& d) {
    Solver::LevelInput input;
    input.numberTube = d.numberTube;
    for (const auto& t : d.tubes) input.tubes.push_back({t.tubeSize, t.liquids});
    input.defaultTubeSize = Kelvo::WSP::TemplateMetrics::SLOTS;
    return input;
}

/// The level given as one JSON object, or nullopt after one line on stderr.
std::optional<Solver::LevelInput> ReadInput(const std::string& name) {
    const std::string shown = name == "-" ? "standard input" : name;
    std::string text;
    if (name == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(name, std::ios::binary);
        if (!in) {
            std::cerr << "kelvo solve: cannot read " << shown << '\n';
            return std::nullopt;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::cerr << "kelvo solve: " << shown << " is not one JSON object (bad JSON at byte " << e.byte << ")\n";
        return std::nullopt;
    }
    if (!j.is_object()) {
        std::cerr << "kelvo solve: " << shown << " is not one JSON object but " << j.type_name() << '\n';
        return std::nullopt;
    }
    LevelData data;
    try {
        from_json(j, data);
    } catch (const Kelvo::WSP::LevelDataReadError& e) {
        std::cerr << "kelvo solve: " << shown << ": " << e.what() << '\n';
        return std::nullopt;
    }
    Solver::LevelInput input = ToInput(data);
    if (std::string problem = Solver::FindPositionProblem(input); !problem.empty()) {
        std::cerr << "kelvo solve: " << shown << " is not a ball-sort position: " << problem << '\n';
        return std::nullopt;
    }
    return input;
}

/// Seconds from 0.001 to a day; NaN and infinities are refused.
CLI::Validator SecondsBudget() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            double v = 0;
            try {
                size_t used = 0;
                v = std::stod(s, &used);
                if (used != s.size()) throw std::invalid_argument(s);
            } catch (const std::exception&) {
                return "'" + s + "' is not a number of seconds";
            }
            if (!std::isfinite(v) || v < 0.001 || v > MAX_SECONDS)
                return "'" + s + "' is out of range: give 0.001 to 86400 seconds";
            return {};
        },
        "SECONDS 0.001..86400");
}

} // namespace

void AddSolveCommand(CLI::App& app, Runner& run) {
    auto o = std::make_shared<Options>();
    CLI::App* solve = app.add_subcommand("solve", "Solve a ball-sort level and print the solution as JSON");
    auto* level = solve->add_option("--level", o->level, "Level number of the catalogue, 1 to 1,000,000,000")
                      ->check(CLI::Range(1, 1'000'000'000));
    auto* seed = solve->add_option("--seed", o->seed, "Generator seed (with --colors, 4 balls per colour)");
    auto* colors = solve->add_option("--colors", o->colors, "Colours of the generated level, 1 to 64")
                       ->check(CLI::Range(1, 64));
    auto* input = solve->add_option("--input", o->input,
                                    "A level as one JSON object in the shape `levels wsp` prints; - for standard input");
    level->excludes(seed)->excludes(colors)->excludes(input);
    input->excludes(seed)->excludes(colors);
    seed->needs(colors);
    colors->needs(seed);
    solve->add_flag("--stop-on-first", o->stopOnFirst, "Stop at the first solution found");
    solve->add_option("--max-seconds", o->maxSeconds, "Time budget in seconds, 0.001 to 86400 (default 120)")
        ->check(SecondsBudget());
    solve->add_option("--max-tries", o->maxTries, "Try budget, 1 to 1,000,000,000,000 (default 10,000,000)")
        ->check(CLI::Range(1LL, MAX_TRIES));
    solve->callback([o, level, seed, input, &run] {
        run = [o, level, seed, input]() -> int {
            if (!*level && !*seed && !*input) {
                std::cerr << "kelvo solve: give --level N, --seed S --colors C, or --input FILE\n";
                return 2;
            }
            engine::Log::SetFilter(engine::LogType::Warning);
            Solver::LevelInput position;
            if (*level) {
                // Exactly what `levels wsp` prints for this level.
                position = ToInput(Kelvo::WSP::LevelCatalogue::LoadShipped().GetLevelData(o->level));
            } else if (*seed) {
                position = ToInput(Kelvo::WSP::LevelGenerator::SimpleGenerateValidLevel(o->seed, o->colors, 4));
            } else if (auto read = ReadInput(o->input)) {
                position = std::move(*read);
            } else {
                return 2;
            }
            Solver::SolveSettings settings;
            settings.isStopOnFirstResult = o->stopOnFirst;
            if (o->maxSeconds > 0) settings.solveMaxTimeSeconds = static_cast<float>(o->maxSeconds);
            if (o->maxTries > 0) settings.solveMaxTryCount = o->maxTries;
            Solver::SolveResult r = Solver::Solve(position, settings);
            const bool found = !r.moves.empty();
            nlohmann::ordered_json out;
            out["found"] = found;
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
                if (solved)
                    std::cerr << "kelvo solve: the level is already solved; there is no move to make\n";
                else
                    std::cerr << "kelvo solve: no solution found (" << Why(r.stopReason) << ", " << r.tryCount
                              << " tries)\n";
                return 1;
            }
            return std::cout ? 0 : 1;
        };
    });
}

} // namespace kelvo::cli
