#pragma once
// Shared by the solver tests: level deals, a log listener, and a plain model of
// the board and of the search to check the solver against.
#include "engine/core/Log.h"
#include "support/LogCapture.h"
#include "wsp/solver/LevelInput.h"
#include "wsp/solver/Move.h"
#include "wsp/solver/Tube.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace SolverTest {

using namespace Kelvo::WSP::Solver;

/// `colours` colours of `perTube` balls each, shuffled and dealt into tubes of
/// `perTube`, then `extra` empty tubes. `ids` renames colour c to ids[c] when given.
inline LevelInput Deal(unsigned seed, int colours, int perTube, int extra, std::vector<int> ids = {}) {
    std::vector<int> pool;
    for (int c = 0; c < colours; ++c)
        for (int i = 0; i < perTube; ++i) pool.push_back(ids.empty() ? c : ids[static_cast<size_t>(c)]);
    std::mt19937 rng(seed);
    for (size_t i = pool.size(); i > 1; --i) std::swap(pool[rng() % i], pool[i - 1]);
    LevelInput level;
    level.numberTube = colours + extra;
    for (int t = 0; t < colours; ++t) {
        TubeInput tube;
        tube.liquids.assign(pool.begin() + t * perTube, pool.begin() + (t + 1) * perTube);
        level.tubes.push_back(tube);
    }
    return level;
}

using LogCapture = ::LogCapture;

/// The board's rules on plain vectors (top of a tube = back), independent of the solver.
struct BoardModel {
    std::vector<int> capacity;
    std::vector<std::vector<int>> balls;

    explicit BoardModel(const std::vector<Tube>& tubes) {
        for (const Tube& t : tubes) {
            capacity.push_back(t.size);
            balls.push_back(t.balls);
        }
    }

    int TopRun(int tube) const {
        const auto& b = balls[static_cast<size_t>(tube)];
        int run = 0;
        for (auto it = b.rbegin(); it != b.rend() && *it == b.back(); ++it) ++run;
        return run;
    }

    /// Carries `count` balls of the source's top colour; false (and nothing
    /// moved) when that is not a legal move.
    bool Carry(int from, int to, int count) {
        if (from == to || from < 0 || to < 0 || from >= Tubes() || to >= Tubes()) return false;
        auto& src = balls[static_cast<size_t>(from)];
        auto& dst = balls[static_cast<size_t>(to)];
        if (src.empty() || count < 1 || count > TopRun(from)) return false;
        if (static_cast<int>(dst.size()) + count > capacity[static_cast<size_t>(to)]) return false;
        if (!dst.empty() && dst.back() != src.back()) return false;
        for (int k = 0; k < count; ++k) {
            dst.push_back(src.back());
            src.pop_back();
        }
        return true;
    }

    /// Every tube empty or full of one colour that no other tube holds.
    bool IsWon() const {
        for (size_t i = 0; i < balls.size(); ++i) {
            const auto& b = balls[i];
            if (b.empty()) continue;
            if (static_cast<int>(b.size()) != capacity[i]) return false;
            if (std::count(b.begin(), b.end(), b.front()) != static_cast<long>(b.size())) return false;
            for (size_t j = 0; j < balls.size(); ++j)
                if (j != i && std::count(balls[j].begin(), balls[j].end(), b.front()) > 0) return false;
        }
        return true;
    }

    int Tubes() const { return static_cast<int>(balls.size()); }
};

/// The search written out plainly: tubes as vectors, positions keyed by the
/// sorted text of their tubes.
class ReferenceSearch {
public:
    struct Result {
        std::vector<Move> best;
        int64_t tries = 0;
        int results = 0;
    };

    ReferenceSearch(const std::vector<Tube>& tubes, int64_t maxTries, bool stopOnFirst)
        : m_MaxTries(maxTries), m_StopOnFirst(stopOnFirst) {
        for (const Tube& t : tubes) {
            m_Size.push_back(t.size);
            m_Balls.push_back(t.balls);
        }
    }

    Result Run() {
        TrySolve();
        return {m_Best, m_Tries, m_Results};
    }

private:
    int N() const { return static_cast<int>(m_Balls.size()); }
    std::vector<int>& B(int i) { return m_Balls[static_cast<size_t>(i)]; }
    int Top(int i) { return B(i).empty() ? 0 : B(i).back(); }
    bool Same(int i) { return std::all_of(B(i).begin(), B(i).end(), [&](int c) { return c == B(i).front(); }); }
    bool Solved(int i) { return B(i).empty() || (static_cast<int>(B(i).size()) == m_Size[static_cast<size_t>(i)] && Same(i)); }
    int Slots(int i) { return std::max(0, m_Size[static_cast<size_t>(i)] - static_cast<int>(B(i).size())); }
    bool Stop() { return (m_StopOnFirst && m_Results > 0) || m_Tries > m_MaxTries; }

    std::string Key() {
        std::vector<std::string> parts;
        for (int i = 0; i < N(); ++i) {
            std::string s;
            for (int c : B(i)) s.push_back(static_cast<char>(97 + c));
            parts.push_back(s);
        }
        std::sort(parts.begin(), parts.end());
        std::string key;
        for (size_t i = 0; i < parts.size(); ++i) key += (i ? " " : "") + parts[i];
        return key;
    }

    void TrySolve() {
        const std::string key = Key();
        auto it = m_Seen.find(key);
        if (it != m_Seen.end() && it->second <= m_Moves.size()) return;
        m_Seen[key] = m_Moves.size();
        for (int i = 0; i < N(); ++i) {
            if (Stop()) return;
            ++m_Tries;
            if (B(i).empty()) continue;
            const int c = Top(i);
            bool unique = true;
            for (int j = 0; j < N(); ++j)
                if (j != i && std::count(B(j).begin(), B(j).end(), c) > 0) unique = false;
            if (Solved(i) && unique) continue;
            const bool same = Same(i);
            if (same) {
                int room = 0;
                for (int j = 0; j < N(); ++j)
                    if (j != i && !B(j).empty() && Top(j) == c) room += Slots(j);
                if (room >= static_cast<int>(B(i).size())) {
                    Empty(i);
                    continue;
                }
            }
            bool triedEmpty = false;
            for (int j = 0; j < N(); ++j) {
                if (j == i) continue;
                if ((!triedEmpty && B(j).empty() && !same) || (Slots(j) > 0 && Top(j) == c)) {
                    if (B(j).empty()) triedEmpty = true;
                    B(j).push_back(c);
                    B(i).pop_back();
                    m_Moves.push_back({i, j});
                    Continue();
                    B(j).pop_back();
                    B(i).push_back(c);
                    m_Moves.pop_back();
                }
            }
        }
    }

    void Empty(int from) {
        const int c = Top(from);
        int target = -1, moved = 0;
        for (int j = 0; j < N() && target < 0; ++j) {
            if (j == from || B(j).empty() || Top(j) != c || Slots(j) == 0) continue;
            while (Slots(j) > 0 && !B(from).empty()) {
                B(j).push_back(c);
                B(from).pop_back();
                m_Moves.push_back({from, j});
                ++moved;
            }
            target = j;
        }
        if (B(from).empty())
            Continue();
        else
            Empty(from);
        for (int k = 0; k < moved; ++k) {
            B(target).pop_back();
            B(from).push_back(c);
            m_Moves.pop_back();
        }
    }

    void Continue() {
        const size_t limit = m_Best.empty() ? SIZE_MAX : m_Best.size();
        bool all = true;
        for (int i = 0; i < N(); ++i) all = all && Solved(i);
        if (all) {
            if (m_Moves.size() < limit) {
                ++m_Results;
                m_Best = m_Moves;
            }
            return;
        }
        if (m_Moves.size() < limit) TrySolve();
    }

    int64_t m_MaxTries;
    bool m_StopOnFirst;
    std::vector<int> m_Size;
    std::vector<std::vector<int>> m_Balls;
    std::unordered_map<std::string, size_t> m_Seen;
    std::vector<Move> m_Moves, m_Best;
    int64_t m_Tries = 0;
    int m_Results = 0;
};

} // namespace SolverTest
