// The auto solver on generated levels, against a plain string-keyed copy of the
// same search written only to measure it by.
//
// Quick subsets: --benchmark_filter=Solve/6 (one colour count), =VsBaseline/6 (the
// speed ratio on the smallest levels), =Exhaust (the full default budget),
// =StopLatency. A full run takes about 20 s, nearly all of it the baseline.
// The VsBaseline runs abort the program if the two searches ever disagree.
#include "solver_baseline.h"

namespace {

// ---- benchmarks ----

// Every level of one colour count per iteration; the counters are per level.
void BM_Solve(benchmark::State& state) {
    const auto& levels = Levels(static_cast<int>(state.range(0)));
    const SolveSettings settings = LevelSettings();
    std::vector<double> times, tries;
    int solved = 0;
    for (auto _ : state) {
        for (const auto& tubes : levels) {
            const auto start = Clock::now();
            const SolveResult r = Solver::Solve(tubes, settings);
            times.push_back(SecondsSince(start));
            tries.push_back(static_cast<double>(r.tryCount));
            solved += r.moves.empty() ? 0 : 1;
            benchmark::DoNotOptimize(r.moves.data());
        }
    }
    double totalTries = 0, totalSeconds = 0;
    for (double t : tries) totalTries += t;
    for (double t : times) totalSeconds += t;
    state.counters["median_level_ms"] = Median(times) * 1e3;
    state.counters["median_tries"] = Median(tries);
    state.counters["tries_per_level"] = totalTries / static_cast<double>(tries.size());
    state.counters["tries_per_s"] = totalTries / totalSeconds;
    state.counters["solved_share"] = static_cast<double>(solved) / static_cast<double>(times.size());
}
BENCHMARK(BM_Solve)->Arg(6)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond);

// Both searches on every level in one run: the ratio of their times, and a loud
// stop if they ever return different solutions.
void BM_VsBaseline(benchmark::State& state) {
    const int colours = static_cast<int>(state.range(0));
    const auto& levels = Levels(colours);
    const SolveSettings settings = LevelSettings();
    double fastSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        for (size_t seed = 0; seed < levels.size(); ++seed) {
            auto start = Clock::now();
            const SolveResult fast = Solver::Solve(levels[seed], settings);
            fastSeconds += SecondsSince(start);

            start = Clock::now();
            StringKeySearch base(levels[seed], settings);
            base.Run();
            baseSeconds += SecondsSince(start);

            if (fast.ballMoves != base.m_BestMoves || fast.tryCount != base.m_TryCount ||
                fast.resultCount != base.m_ResultCount) {
                std::fprintf(stderr,
                             "SOLVER MISMATCH at %d colours, seed %zu: moves %zu vs %zu, tries %lld vs %lld, "
                             "results %d vs %d\n",
                             colours, seed, fast.ballMoves.size(), base.m_BestMoves.size(),
                             static_cast<long long>(fast.tryCount), static_cast<long long>(base.m_TryCount),
                             fast.resultCount, base.m_ResultCount);
                std::abort();
            }
        }
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(levels.size());
    state.counters["solver_ms_per_level"] = fastSeconds / n * 1e3;
    state.counters["baseline_ms_per_level"] = baseSeconds / n * 1e3;
    state.counters["speedup"] = baseSeconds / fastSeconds;
}
BENCHMARK(BM_VsBaseline)->Arg(6)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole default budget of 10,000,000 tries on a 12-colour level that does
// not finish inside it.
void BM_ExhaustDefaultBudget(benchmark::State& state) {
    const auto& tubes = Levels(12)[0];
    const SolveSettings settings; // the defaults: 120 s, 10,000,000 tries
    SolveResult r;
    for (auto _ : state) {
        r = Solver::Solve(tubes, settings);
        if (r.stopReason != Solver::StopReason::TryLimit) {
            state.SkipWithError("the level finished before the try budget ran out");
            return;
        }
    }
    state.counters["tries"] = static_cast<double>(r.tryCount);
    state.counters["states"] = static_cast<double>(r.stateCount);
}
BENCHMARK(BM_ExhaustDefaultBudget)->Unit(benchmark::kSecond)->Iterations(1);

// How soon a running solve ends: after StopSolveLevel (until the worker has
// returned), and past its time limit.
void BM_StopLatency(benchmark::State& state) {
    Solver::LevelInput level = ToInput(LevelGenerator::SimpleGenerateValidLevel(3, 12, BALLS_PER_COLOUR));
    std::vector<double> afterStop, pastLimit;
    for (auto _ : state) {
        Solver::AutoSolve solver;
        solver.solveMaxTryCount = std::numeric_limits<int>::max();
        solver.solveMaxTimeSeconds = 3600.0f;
        if (!solver.SolveLevel(level)) {
            state.SkipWithError("the solve did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto stop = Clock::now();
        solver.StopSolveLevel();
        while (solver.IsWorkerBusy()) std::this_thread::yield();
        afterStop.push_back(SecondsSince(stop));

        SolveSettings limited;
        limited.solveMaxTryCount = std::numeric_limits<int64_t>::max();
        limited.solveMaxTimeSeconds = 0.02f;
        pastLimit.push_back(Solver::Solve(level, limited).seconds - 0.02);
    }
    engine::Dispatcher::Drain();
    state.counters["stop_to_idle_ms_max"] = *std::max_element(afterStop.begin(), afterStop.end()) * 1e3;
    state.counters["past_time_limit_ms_max"] = *std::max_element(pastLimit.begin(), pastLimit.end()) * 1e3;
}
BENCHMARK(BM_StopLatency)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
