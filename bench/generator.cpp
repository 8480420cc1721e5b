// Dealing speed of generated levels: the catalogue deals one per level start,
// and the sheet tools deal thousands when checking a range of levels.
#include "wsp/gen/LevelGenerator.h"
#include "wsp/gen/RandomPro.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

using Kelvo::RandomPro;
using Kelvo::WSP::LevelData;
using Kelvo::WSP::LevelGenerator;

namespace {

// One valid level per iteration, walking the seeds as consecutive level numbers do.
void BM_SimpleGenerateValidLevel(benchmark::State& state) {
    const int colors = static_cast<int>(state.range(0));
    int seed = 0;
    for (auto _ : state) {
        LevelData level = LevelGenerator::SimpleGenerateValidLevel(seed++, colors, 4);
        benchmark::DoNotOptimize(level);
    }
    state.SetItemsProcessed(state.iterations()); // items/s = levels/s
}
BENCHMARK(BM_SimpleGenerateValidLevel)->Arg(3)->Arg(6)->Arg(10)->Arg(12)->Arg(16)->Arg(24);

void BM_SimpleGenerateLevel(benchmark::State& state) {
    const int colors = static_cast<int>(state.range(0));
    int seed = 0;
    for (auto _ : state) {
        LevelData level = LevelGenerator::SimpleGenerateLevel(seed++, colors, 4);
        benchmark::DoNotOptimize(level);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimpleGenerateLevel)->Arg(4)->Arg(12);

// Seeding dominates a deal; this isolates it.
void BM_RandomProSeed(benchmark::State& state) {
    int seed = 0;
    for (auto _ : state) {
        RandomPro rng(seed++);
        benchmark::DoNotOptimize(rng);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomProSeed);

} // namespace

// Rejected deals are logged; the console would time the terminal, not the dealing.
int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
