#include "Commands.h"

#include "core/EventController.h"
#include "core/Pool.h"
#include "data/GameConfig.h"
#include "data/PlayerSecret.h"
#include "scenes/GameScenes.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/app/App.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

namespace kelvo::cli {
namespace {

int RunLevelsWsp(int from, int to) {
    engine::AppOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.openStore = false; // asking about levels never touches a player's store
    engine::App app(options);

    // What the data controller registers when the controller scene wakes.
    Kelvo::Pool::Set<Kelvo::GameConfig>(Kelvo::GameConfig::Load());
    Kelvo::Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Kelvo::Scenes::GAME_SCENE);
    app.Frame();
    Kelvo::EventController::LocateGroup();
    auto* board = engine::FindFirstObjectOfType<Kelvo::WSP::WaterSortPuzzle>();
    if (!board) {
        std::fputs("kelvo: the game scene has no ball-sort board\n", stderr);
        return 1;
    }
    auto player = Kelvo::Pool::Get<Kelvo::PlayerSecret>();
    for (int level = from;; ++level) {
        // Reshuffled authored levels are seeded by the normal-mode level: the one being played.
        player->GetLevelModePlayInfo("NORMAL").level = level;
        board->SpawnLevel(level);
        const Kelvo::WSP::LevelData& data = board->levelData;
        nlohmann::ordered_json line;
        line["level"] = level;
        line["blind"] = board->isBlindMode;
        line["numberTube"] = data.numberTube;
        nlohmann::ordered_json tubes = nlohmann::ordered_json::array();
        for (const auto& t : data.tubes) {
            nlohmann::ordered_json tube;
            tube["tubeSize"] = t.tubeSize;
            tube["liquids"] = t.liquids;
            tubes.push_back(std::move(tube));
        }
        line["tubes"] = std::move(tubes);
        std::cout << line.dump() << '\n';
        app.Frame(); // frees the level just printed
        if (level == to) break;
    }
    std::cout.flush();
    return 0;
}

} // namespace

void AddLevelsCommand(CLI::App& app, Runner& run) {
    struct Options {
        int from = 1, to = 1;
    };
    auto o = std::make_shared<Options>();
    CLI::App* levels = app.add_subcommand("levels", "Print the levels the game deals");
    levels->require_subcommand(1);
    CLI::App* wsp = levels->add_subcommand("wsp", "Ball-sort levels from A to B, one JSON object per line");
    wsp->add_option("--from", o->from, "First level")->required()->check(CLI::Range(1, 1'000'000'000));
    wsp->add_option("--to", o->to, "Last level")->required()->check(CLI::Range(1, 1'000'000'000));
    wsp->callback([o, &run] {
        run = [o]() -> int {
            if (o->to < o->from) {
                std::fprintf(stderr, "kelvo: --to %d is before --from %d\n", o->to, o->from);
                return 2;
            }
            return RunLevelsWsp(o->from, o->to);
        };
    });
    AddLevelsSspCommand(*levels, run);
}

} // namespace kelvo::cli
