// The cost of the win celebration: particle steps alone, and whole frames of a
// 16-tube board drawn at 1080x1920 in the software renderer while every burst flies.
// And whole coin payouts one after another, which must keep reusing the same coins.
#include "core/EventController.h"
#include "core/Pool.h"
#include "effects/Confetti.h"
#include "effects/EffectCoinGroup.h"
#include "effects/EffectCoinSetup.h"
#include "ui/Screens.h"
#include "ui/UIGroup.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "scenes/GameScenes.h"
#include "wsp/WaterSortPuzzle.h"
#include "wsp/gen/LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
using namespace Kelvo;

/// Fires every burst of the celebration at once and lets them spread for a moment.
Confetti* StartCelebration(engine::App& app) {
    EventController::LocateGroup();
    auto* board = engine::FindFirstObjectOfType<WSP::WaterSortPuzzle>();
    board->SpawnLevel(WSP::LevelGenerator::SimpleGenerateValidLevel(7, 14, 4), "Level-Bench", board->listColorReskinV3, false);
    Confetti* explosion = Pool::Get<ConfettiGroup>()->confettiExplostion.Get();
    for (auto* e : explosion->ListConfetti()) {
        e->sceneObject().SetActive(true);
        e->loop = true; // keeps the particle count steady while measuring
        for (auto* child : e->sceneObject().GetComponentsInChildren<engine::ParticleEmitter>()) child->loop = true;
        e->Play();
    }
    for (int i = 0; i < 20; ++i) app.Frame();
    return explosion;
}

void BM_Effects_CelebrationStepOnly(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::AppOptions o;
    o.openStore = false;
    engine::App app(o);
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
    Confetti* explosion = StartCelebration(app);
    int particles = 0;
    for (auto _ : state) {
        app.Frame();
        particles = 0;
        for (auto* e : explosion->ListConfetti()) particles += e->ParticleCount();
    }
    state.counters["particles"] = particles;
}
BENCHMARK(BM_Effects_CelebrationStepOnly)->Unit(benchmark::kMillisecond);

void BM_Effects_CelebrationFrame_1080x1920(benchmark::State& state) {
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
    StartCelebration(app);
    for (auto _ : state) app.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Effects_CelebrationFrame_1080x1920)->Unit(benchmark::kMillisecond);

void BM_Effects_CoinPayout(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::AppOptions o;
    o.openStore = false;
    engine::App app(o);
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
    EventController::LocateGroup();
    UIGroup* ui = Pool::Get<UIGroup>();
    ui->ShowScreen(ui->ScreenInGame());
    app.Frame();
    auto* path = ui->ScreenInGame()->GetComponent<EffectCoinSetup>();
    auto* group = Pool::Get<EffectCoinGroup>();
    if (!path || !group) {
        state.SkipWithError("the game scene has no coin path");
        return;
    }
    // The whole effect, 1.15 s, at 60 frames a second.
    const int frames = 70;
    for (auto _ : state) {
        path->ShowAddGold(10);
        for (int f = 0; f < frames; ++f) app.Frame();
    }
    state.counters["coinObjects"] = static_cast<double>(group->ListCoin().size());
}
BENCHMARK(BM_Effects_CoinPayout)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
