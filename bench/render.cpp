// One rendered frame of a 16-tube board at 1080x1920 with the software renderer.
#include "core/EventController.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "wsp/WaterSortPuzzle.h"
#include "wsp/gen/LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
using namespace Kelvo;

void BM_Render_16TubeBoard_1080x1920(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::Log::SetConsoleEnabled(false);
    engine::AppOptions o;
    o.openStore = false;
    engine::App app(o);
    auto platform = engine::SdlPlatform::CreateOffscreen(1080, 1920);
    if (!platform) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    app.SetPlatform(std::move(platform));
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
    EventController::LocateGroup();
    auto* board = engine::FindFirstObjectOfType<WSP::WaterSortPuzzle>();
    board->SpawnLevel(WSP::LevelGenerator::SimpleGenerateValidLevel(7, 14, 4), "Level-Bench", board->listColorReskinV3,
                      false);
    for (int i = 0; i < 5; ++i) app.Frame(); // textures uploaded, resized copies made
    for (auto _ : state) app.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["tubes"] = static_cast<double>(board->listTube.size());
}
BENCHMARK(BM_Render_16TubeBoard_1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
