#pragma once
// The tween part of the frame benchmark: `count` endless tweens of the kinds a
// board plays (world moves, scales, punches, looping sequences with a callback
// step), stepped once per iteration. Reports the tweens alive and the heap
// allocations per frame; the steady state must show 0.
//
// Include it in the file that includes alloc_counter.h (bench/frame.cpp):
//     void BM_Frame_Tweens(benchmark::State& s) { RunTweenFrames(s, static_cast<int>(s.range(0))); }
//     BENCHMARK(BM_Frame_Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);
// It needs no App; with one, the objects go to its active scene.
#include "alloc_counter.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

inline void RunTweenFrames(benchmark::State& state, int count) {
    using namespace engine;
    Tweens::Clear();
    std::vector<SceneObject*> objects;
    objects.reserve(count);
    long long callbacks = 0;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneObject::Create("TweenBench");
        objects.push_back(o);
        Transform& t = o->transform();
        switch (i % 4) {
        case 0: Tweens::Move(t, {3, 2, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo).SetId("BenchMove"); break;
        case 1: Tweens::Scale(t, 1.2f, 0.3f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
        case 2: Tweens::PunchPosition(t, {0.1f, 0.1f, 0}, 0.4f).SetLoops(-1); break;
        default: {
            Sequence s = Tweens::CreateSequence().SetTarget(o);
            s.Append(Tweens::MoveLocal(t, {1, 0, 0}, 0.2f)).AppendCallback([&callbacks] { ++callbacks; });
            s.Append(Tweens::MoveLocal(t, {0, 0, 0}, 0.2f)).AppendInterval(0.1f).SetLoops(-1);
        }
        }
    }
    const float step = Time::VIRTUAL_STEP;
    for (int i = 0; i < 60; ++i) Tweens::Update(step, step); // every tween has started and looped
    long long before = KelvoBench::Allocations();
    for (auto _ : state) Tweens::Update(step, step);
    long long allocations = KelvoBench::Allocations() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["tweens"] = Tweens::ActiveCount();
    benchmark::DoNotOptimize(callbacks);
    Tweens::Clear();
    for (SceneObject* o : objects) SceneObject::Destroy(o);
    Runtime::FlushDestroys();
}
