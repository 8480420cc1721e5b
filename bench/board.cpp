// The ball-sort board: spawning a 16-tube level, and the frames of one full
// move (lift, drop, flight to rest).
#include "core/EventController.h"
#include "core/Pool.h"
#include "engine/app/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"
#include "wsp/gen/LevelGenerator.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Kelvo;

struct Board {
    engine::App app;
    WSP::WaterSortPuzzle* board = nullptr;
    WSP::LevelData level = WSP::LevelGenerator::SimpleGenerateValidLevel(7, 14, 4); // 16 tubes

    Board() {
        engine::Log::SetConsoleEnabled(false);
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
        EventController::LocateGroup();
        board = engine::FindFirstObjectOfType<WSP::WaterSortPuzzle>();
        engine::FindFirstObjectOfType<GamePlayGroup>()->SetGameState(GameState::InGame);
        app.Frame();
    }
    void Spawn() { board->SpawnLevel(level, "Level-Bench", board->listColorReskinV3, false); }
};

void BM_Board_Spawn16Tubes(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.Spawn();
        b.app.Frame(); // frees the previous level
    }
    state.counters["tubes"] = static_cast<double>(b.board->listTube.size());
}
BENCHMARK(BM_Board_Spawn16Tubes)->Unit(benchmark::kMillisecond);

void BM_Board_FrameDuringMove(benchmark::State& state) {
    Board b;
    b.Spawn();
    b.app.Frame();
    // A move from the first tube to an empty one, over and over: each round is
    // lift, drop, flight and landing, timed per frame.
    WSP::Tube* from = b.board->listTube.front();
    WSP::Tube* empty = b.board->listTube.back();
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (from->IsEmpty()) std::swap(from, empty);
        state.ResumeTiming();
        b.board->OnTubeTapped(*from);
        for (int i = 0; i < 12; ++i, ++frames) b.app.Frame();
        b.board->OnTubeTapped(*empty);
        for (int i = 0; i < 40; ++i, ++frames) b.app.Frame();
        std::swap(from, empty);
    }
    state.counters["frames/move"] = 52;
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Board_FrameDuringMove)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
