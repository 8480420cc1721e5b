#include "Commands.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "core/Pool.h"
#include "data/GameConfig.h"
#include "engine/core/Scene.h"
#include "scenes/GameScenes.h"
#include "wsp/WaterSortPuzzle.h"
#include "wsp/gen/LevelGenerator.h"
#include "wsp/solver/Search.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <limits>
#include <memory>

namespace kelvo::cli {
namespace {

nlohmann::ordered_json Moves(const std::vector<Kelvo::WSP::Solver::Move>& moves) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& m : moves) out.push_back({m.fromTube, m.toTube});
    return out;
}

struct Options {
    int level = 0;
    int seed = 0;
    int colors = 0;
    bool stopOnFirst = false;
    double maxSeconds = -1;
    long long maxTries = -1;
};

/// The level as the game spawns it: from the catalogue of the real game scene.
Kelvo::WSP::Solver::LevelInput CatalogueLevel(int level) {
    engine::AppOptions o;
    o.openStore = false; // nothing is saved
    engine::App app(o);
    Kelvo::Pool::Set<Kelvo::GameConfig>(Kelvo::GameConfig::Load());
    Kelvo::Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Kelvo::Scenes::GAME_SCENE);
    auto* board = engine::FindFirstObjectOfType<Kelvo::WSP::WaterSortPuzzle>();
    board->levelData = board->GetLevelData(level);
    return board->SolverInput();
}

} // namespace

void AddSolveCommand(CLI::App& app, Runner& run) {
    auto o = std::make_shared<Options>();
    CLI::App* solve = app.add_subcommand("solve", "Solve a ball-sort level and print the solution as JSON");
    auto* level = solve->add_option("--level", o->level, "Level number of the catalogue")->check(CLI::PositiveNumber);
    auto* seed = solve->add_option("--seed", o->seed, "Generator seed (with --colors, 4 balls per colour)");
    auto* colors = solve->add_option("--colors", o->colors, "Colours of the generated level")->check(CLI::Range(1, 64));
    level->excludes(seed)->excludes(colors);
    seed->needs(colors);
    colors->needs(seed);
    solve->add_flag("--stop-on-first", o->stopOnFirst, "Stop at the first solution found");
    solve->add_option("--max-seconds", o->maxSeconds, "Time budget (default 120)")->check(CLI::PositiveNumber);
    solve->add_option("--max-tries", o->maxTries, "Try budget (default 10,000,000)")->check(CLI::PositiveNumber);
    solve->callback([o, level, seed, &run] {
        run = [o, level, seed]() -> int {
            if (!*level && !*seed) {
                std::cerr << "kelvo solve: give --level N or --seed S --colors C\n";
                return 2;
            }
            engine::Log::SetFilter(engine::LogType::Warning);
            Kelvo::WSP::Solver::LevelInput input;
            if (*level) {
                input = CatalogueLevel(o->level);
            } else {
                Kelvo::WSP::LevelData d = Kelvo::WSP::LevelGenerator::SimpleGenerateValidLevel(o->seed, o->colors, 4);
                input.numberTube = d.numberTube;
                for (const auto& t : d.tubes) input.tubes.push_back({t.tubeSize, t.liquids});
                input.defaultTubeSize = 4;
            }
            Kelvo::WSP::Solver::SolveSettings settings;
            settings.isStopOnFirstResult = o->stopOnFirst;
            if (o->maxSeconds > 0) settings.solveMaxTimeSeconds = static_cast<float>(o->maxSeconds);
            if (o->maxTries > 0) settings.solveMaxTryCount = o->maxTries;
            Kelvo::WSP::Solver::SolveResult r = Kelvo::WSP::Solver::Solve(input, settings);
            nlohmann::ordered_json out;
            out["found"] = !r.moves.empty();
            out["moves"] = Moves(r.ballMoves);
            out["replay"] = Moves(r.moves);
            out["tries"] = r.tryCount;
            out["results"] = r.resultCount;
            out["seconds"] = r.seconds;
            std::cout << out.dump() << '\n';
            return 0;
        };
    });
}

} // namespace kelvo::cli
