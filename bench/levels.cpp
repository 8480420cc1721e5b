// The level catalogue: the data of every level number from 1 to 10,000 with the
// shipped content (tutorial, overrides, generated levels), asked of the plain
// catalogue and of the board in the game scene, which asks the catalogue with
// the player's normal-mode level. items/s = levels/s.
#include "core/EventController.h"
#include "core/Pool.h"
#include "data/GameConfig.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "scenes/GameScenes.h"
#include "wsp/LevelCatalogue.h"
#include "wsp/WaterSortPuzzle.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {
using namespace Kelvo;

constexpr int LAST_LEVEL = 10'000;

struct GameScene {
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / ("kelvo-bench-levels-" + std::to_string(::getpid()));
    engine::App app{Options(dataDir)};
    WSP::WaterSortPuzzle* board = nullptr;

    static engine::AppOptions Options(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        engine::AppOptions o;
        o.dataDir = dir.string();
        return o;
    }
    GameScene() {
        Pool::Set<GameConfig>(GameConfig::Load());
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
        EventController::LocateGroup();
        board = engine::FindFirstObjectOfType<WSP::WaterSortPuzzle>();
        app.Frame();
    }
    ~GameScene() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

void QuietLog() {
    // Generated levels log the deals they reject; the console would time the terminal.
    engine::Log::SetConsoleEnabled(false);
}

void BM_CatalogueGetLevelData_Levels1To10000(benchmark::State& state) {
    QuietLog();
    const WSP::LevelCatalogue catalogue = WSP::LevelCatalogue::LoadShipped();
    for (auto _ : state) {
        for (int level = 1; level <= LAST_LEVEL; ++level) {
            WSP::LevelData d = catalogue.GetLevelData(level);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * LAST_LEVEL);
}
BENCHMARK(BM_CatalogueGetLevelData_Levels1To10000)->Unit(benchmark::kMillisecond);

void BM_BoardGetLevelData_Levels1To10000(benchmark::State& state) {
    QuietLog();
    GameScene scene;
    for (auto _ : state) {
        for (int level = 1; level <= LAST_LEVEL; ++level) {
            WSP::LevelData d = scene.board->GetLevelData(level);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * LAST_LEVEL);
}
BENCHMARK(BM_BoardGetLevelData_Levels1To10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
