#pragma once
// The solver benches' shared ground: the generator's levels as the solver sees
// them, and the baseline, a plain string-keyed copy of the same search written
// only to measure the solver by.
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

} // namespace
