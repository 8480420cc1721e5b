// One frame of the engine with many behaviours and tweens, and the event
// controller's dispatch; reports time and heap allocations per frame.
#include "alloc_counter.h"
#include "frame_events.h"
#include "frame_tweens.h"

#include "engine/app/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Behaviour {
public:
    void Update() override { transform().localRotation += 1.f; }
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(KelvoBench::Allocations() - before) / static_cast<double>(state.iterations()));
}

void BM_Frame_Behaviours_And_Tweens(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    engine::App app;
    engine::SceneManager::Register("Bench", [n](engine::Scene&) {
        for (int i = 0; i < n; ++i) {
            auto* o = engine::SceneObject::Create("Spinner");
            o->AddComponent<Spinner>();
        }
    });
    engine::SceneManager::LoadScene("Bench");
    for (auto* s : engine::FindObjectsOfType<Spinner>())
        engine::Tweens::MoveLocal(s->transform(), {3, 2, 0}, 1.f).SetLoops(-1, engine::LoopType::Yoyo);
    for (int i = 0; i < 120; ++i) app.Frame(); // reach the steady state
    long long before = KelvoBench::Allocations();
    for (auto _ : state) app.Frame();
    ReportAllocations(state, before);
    state.counters["tweens"] = engine::Tweens::ActiveCount();
}
BENCHMARK(BM_Frame_Behaviours_And_Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Frame_EventControllerDispatch(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::App app;
    Kelvo::EventController* ec = KelvoBench::LoadFrameEventsScene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) app.Frame();
    long long before = KelvoBench::Allocations();
    for (auto _ : state) {
        ec->Update();
        ec->LateUpdate();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(KelvoBench::FrameEventsWork());
}
BENCHMARK(BM_Frame_EventControllerDispatch)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A mix of moves, yoyo scales, punches and looping sequences.
void BM_Frame_Tweens(benchmark::State& state) { RunTweenFrames(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_Frame_Tweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
