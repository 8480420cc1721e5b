// The auto solver on generated levels, against a plain string-keyed copy of the
// same search written only to measure it by.
//
// Quick subsets: --benchmark_filter=Solve/6 (one colour count), =VsBaseline/6 (the
// speed ratio on the smallest levels), =Exhaust (the full default budget),
// =StopLatency. A full run takes about 20 s, nearly all of it the baseline.
// The VsBaseline runs abort the program if the two searches ever disagree.
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "wsp/gen/LevelGenerator.h"
#include "wsp/solver/AutoSolve.h"
#include "wsp/solver/Search.h"
#include "wsp/solver/Tube.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Kelvo::WSP;
using Solver::Move;
using Solver::SolveResult;
using Solver::SolveSettings;

namespace {

constexpr int SEEDS = 20;
constexpr int BALLS_PER_COLOUR = 4;
constexpr int64_t LEVEL_TRIES = 1'000'000;

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Solver::LevelInput ToInput(const LevelData& data) {
    Solver::LevelInput input;
    input.numberTube = data.numberTube;
    for (const TubeData& t : data.tubes) input.tubes.push_back({t.tubeSize, t.liquids});
    return input;
}

// The generator's valid levels for seeds 0..19, as the solver sees them.
const std::vector<std::vector<Solver::Tube>>& Levels(int colours) {
    static std::map<int, std::vector<std::vector<Solver::Tube>>> cache;
    auto& levels = cache[colours];
    if (levels.empty()) {
        engine::Log::SetFilter(engine::LogType::Warning); // rejected deals are logged as info
        for (int seed = 0; seed < SEEDS; ++seed)
            levels.push_back(Solver::BuildTubes(ToInput(LevelGenerator::SimpleGenerateValidLevel(seed, colours, BALLS_PER_COLOUR))));
    }
    return levels;
}

SolveSettings LevelSettings() {
    SolveSettings s;
    s.solveMaxTryCount = LEVEL_TRIES;
    s.solveMaxTimeSeconds = std::numeric_limits<float>::infinity();
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- the baseline: the same search written plainly, positions keyed by text ----

class StringKeySearch {
public:
    StringKeySearch(std::vector<Solver::Tube> tubes, const SolveSettings& settings)
        : m_Tubes(std::move(tubes)), m_Settings(settings) {}

    void Run() {
        m_TimeStart = Clock::now();
        TrySolve();
    }

    std::vector<Move> m_BestMoves;
    int64_t m_TryCount = 0;
    int m_ResultCount = 0;

private:
    bool IsNeedStop() const {
        if (m_Settings.isStopOnFirstResult && m_ResultCount > 0) return true;
        if (m_Settings.solveMaxTimeSeconds < std::numeric_limits<float>::infinity() &&
            SecondsSince(m_TimeStart) > m_Settings.solveMaxTimeSeconds)
            return true;
        return m_TryCount > m_Settings.solveMaxTryCount;
    }

    std::string StateKey() const {
        std::vector<std::string> infos;
        for (const auto& t : m_Tubes) infos.push_back(t.GetInfoString());
        std::sort(infos.begin(), infos.end());
        std::string key;
        for (size_t i = 0; i < infos.size(); ++i) {
            if (i) key += ' ';
            key += infos[i];
        }
        return key;
    }

    bool IsUnique(int tube) const {
        const int color = m_Tubes[static_cast<size_t>(tube)].GetTopColor();
        for (int j = 0; j < N(); ++j)
            if (j != tube && m_Tubes[static_cast<size_t>(j)].IsContainColor(color)) return false;
        return true;
    }

    void TrySolve() {
        const std::string key = StateKey();
        auto it = m_DictInfo.find(key);
        if (it != m_DictInfo.end() && it->second <= static_cast<int>(m_Moves.size())) return;
        m_DictInfo[key] = static_cast<int>(m_Moves.size());

        for (int i = 0; i < N(); ++i) {
            if (IsNeedStop()) return;
            ++m_TryCount;
            Solver::Tube& from = m_Tubes[static_cast<size_t>(i)];
            if (from.IsEmpty() || (from.IsSolve() && IsUnique(i))) continue;
            const int color = from.GetTopColor();
            const bool same = from.IsSameColor();
            if (same) {
                int sum = 0;
                for (int j = 0; j < N(); ++j) {
                    const auto& t = m_Tubes[static_cast<size_t>(j)];
                    if (j != i && !t.IsEmpty() && t.GetTopColor() == color) sum += t.SlotRemain();
                }
                if (sum >= from.Count()) {
                    MoveMakeEmptyTube(i);
                    continue;
                }
            }
            bool triedEmpty = false;
            for (int j = 0; j < N(); ++j) {
                if (j == i) continue;
                const auto& to = m_Tubes[static_cast<size_t>(j)];
                if ((!triedEmpty && to.IsEmpty() && !same) || (to.IsHaveSlot() && to.GetTopColor() == color)) {
                    if (to.IsEmpty()) triedEmpty = true;
                    MoveBall(i, j, color);
                }
            }
        }
    }

    void MoveBall(int from, int target, int color) {
        m_Tubes[static_cast<size_t>(target)].AddBallAtTop(color);
        m_Tubes[static_cast<size_t>(from)].RemoveBallAtTop();
        m_Moves.push_back({from, target});
        CheckTrySolveRecursive();
        m_Tubes[static_cast<size_t>(target)].RemoveBallAtTop();
        m_Tubes[static_cast<size_t>(from)].AddBallAtTop(color);
        m_Moves.pop_back();
    }

    void MoveMakeEmptyTube(int from) {
        Solver::Tube& source = m_Tubes[static_cast<size_t>(from)];
        const int color = source.GetTopColor();
        int target = -1, moved = 0;
        for (int j = 0; j < N(); ++j) {
            auto& t = m_Tubes[static_cast<size_t>(j)];
            if (j == from || t.IsEmpty()) continue;
            if (t.GetTopColor() == color && t.IsHaveSlot()) {
                while (t.IsHaveSlot() && !source.IsEmpty()) {
                    t.AddBallAtTop(color);
                    source.RemoveBallAtTop();
                    m_Moves.push_back({from, j});
                    ++moved;
                }
                target = j;
                break;
            }
        }
        if (source.IsEmpty())
            CheckTrySolveRecursive();
        else
            MoveMakeEmptyTube(from);
        for (int k = 0; k < moved; ++k) {
            m_Tubes[static_cast<size_t>(target)].RemoveBallAtTop();
            source.AddBallAtTop(color);
            m_Moves.pop_back();
        }
    }

    void CheckTrySolveRecursive() {
        const size_t limit = m_BestMoves.empty() ? std::numeric_limits<size_t>::max() : m_BestMoves.size();
        if (std::all_of(m_Tubes.begin(), m_Tubes.end(), [](const Solver::Tube& t) { return t.IsSolve(); })) {
            if (m_Moves.size() < limit) {
                ++m_ResultCount;
                m_BestMoves = m_Moves;
            }
            return;
        }
        if (m_Moves.size() < limit) TrySolve();
    }

    int N() const { return static_cast<int>(m_Tubes.size()); }

    std::vector<Solver::Tube> m_Tubes;
    SolveSettings m_Settings;
    Clock::time_point m_TimeStart;
    std::unordered_map<std::string, int> m_DictInfo;
    std::vector<Move> m_Moves;
};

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
