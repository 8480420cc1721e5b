#pragma once
// An exhaustive check of ball-sort levels under the board's own rules
// (multiple move on, hidden balls stop a run and show when they reach the top,
// a tube is complete only at full template capacity and with the whole of its
// colour), used to prove authored content solvable and to replay a solution.
//
// A position is packed into a string, WIDTH bytes per tube: the capacity, then
// one byte per slot from the top (0 = no ball, else 1 + 2 * colour + hidden).
// Tubes of one capacity are interchangeable, so positions are compared with
// their tubes sorted.
#include "wsp/Ball.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"
#include "wsp/gen/LevelData.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace levelcheck {

inline constexpr int CAPACITY = 4; ///< the tube template's anchors
inline constexpr int WIDTH = CAPACITY + 1;

using State = std::string;
struct Move {
    int from, to;
};

inline char Pack(int color, bool hidden) { return static_cast<char>(1 + 2 * color + (hidden ? 1 : 0)); }
inline int Tubes(const State& s) { return static_cast<int>(s.size()) / WIDTH; }
inline int Size(const State& s, int t) { return s[t * WIDTH]; }
inline int Count(const State& s, int t) {
    int n = 0;
    while (n < CAPACITY && s[t * WIDTH + 1 + n] != 0) ++n;
    return n;
}
inline int Color(char ball) { return (ball - 1) / 2; }
inline bool Hidden(char ball) { return ((ball - 1) & 1) != 0; }

inline void AddTube(State& s, int size, const std::vector<std::pair<int, bool>>& balls) {
    assert(size <= CAPACITY && static_cast<int>(balls.size()) <= size);
    s += static_cast<char>(size);
    for (int k = 0; k < CAPACITY; ++k)
        s += k < static_cast<int>(balls.size()) ? Pack(balls[k].first, balls[k].second) : '\0';
}

inline State FromLevel(const Kelvo::WSP::LevelData& d, bool blind) {
    State s;
    const int n = std::max<int>(d.numberTube, static_cast<int>(d.tubes.size()));
    for (int i = 0; i < n; ++i) {
        std::vector<std::pair<int, bool>> balls;
        int size = CAPACITY;
        if (i < static_cast<int>(d.tubes.size())) {
            size = d.tubes[i].tubeSize != 0 ? d.tubes[i].tubeSize : CAPACITY;
            for (size_t k = 0; k < d.tubes[i].liquids.size(); ++k) balls.push_back({d.tubes[i].liquids[k], blind && k > 0});
        }
        AddTube(s, size, balls);
    }
    return s;
}

/// The board as it stands; disabled tubes (a locked bonus tube) take no part.
/// boardIndex maps a packed tube to its board tube.
inline State FromBoard(const Kelvo::WSP::WaterSortPuzzle& board, std::vector<int>& boardIndex) {
    State s;
    boardIndex.clear();
    for (size_t i = 0; i < board.listTube.size(); ++i) {
        const Kelvo::WSP::Tube* t = board.listTube[i];
        if (!t->isEnable) continue;
        assert(t->MaxSize() == CAPACITY);
        std::vector<std::pair<int, bool>> balls;
        for (const Kelvo::WSP::Ball* b : t->listBall) balls.push_back({b->colorID, b->isShowBlind});
        AddTube(s, t->size, balls);
        boardIndex.push_back(static_cast<int>(i));
    }
    return s;
}

inline bool IsComplete(const State& s, int t) {
    if (Size(s, t) != CAPACITY || Count(s, t) != CAPACITY) return false;
    const int c = Color(s[t * WIDTH + 1]);
    for (int k = 1; k <= CAPACITY; ++k)
        if (Color(s[t * WIDTH + k]) != c) return false;
    for (int o = 0; o < Tubes(s); ++o)
        if (o != t)
            for (int k = 1; k <= CAPACITY && s[o * WIDTH + k] != 0; ++k)
                if (Color(s[o * WIDTH + k]) == c) return false;
    return true;
}

inline bool IsWon(const State& s) {
    for (int t = 0; t < Tubes(s); ++t)
        if (Count(s, t) != 0 && !IsComplete(s, t)) return false;
    return true;
}

template <class F> void ForEachMove(const State& s, F&& visit) {
    const int tubes = Tubes(s);
    for (int from = 0; from < tubes; ++from) {
        const int have = Count(s, from);
        if (have == 0) continue;
        const char* src = &s[from * WIDTH + 1];
        const int top = Color(src[0]);
        for (int to = 0; to < tubes; ++to) {
            const int there = Count(s, to);
            if (to == from || there >= Size(s, to)) continue;
            if (there > 0 && Color(s[to * WIDTH + 1]) != top) continue;
            const int allowance = Size(s, to) - there;
            int n = 0;
            while (n < have && n < allowance && !Hidden(src[n]) && Color(src[n]) == top) ++n;
            State next = s;
            char* a = &next[from * WIDTH + 1];
            char* b = &next[to * WIDTH + 1];
            std::move_backward(b, b + there, b + there + n);
            for (int k = 0; k < n; ++k) b[n - 1 - k] = src[k]; // the first carried ends lowest
            std::move(a + n, a + have, a);
            std::fill(a + have - n, a + CAPACITY, '\0');
            if (a[0] != 0 && Hidden(a[0])) a[0] = Pack(Color(a[0]), false);
            if (IsComplete(next, to))
                for (int k = 0; k < CAPACITY; ++k) b[k] = Pack(Color(b[k]), false);
            visit(Move{from, to}, next);
        }
    }
}

inline State Canonical(const State& s) {
    const int tubes = Tubes(s);
    int order[64];
    assert(tubes <= 64);
    for (int t = 0; t < tubes; ++t) order[t] = t;
    std::sort(order, order + tubes, [&](int a, int b) {
        return std::char_traits<char>::compare(&s[a * WIDTH], &s[b * WIDTH], WIDTH) < 0;
    });
    State out(s.size(), '\0');
    for (int t = 0; t < tubes; ++t) std::copy_n(&s[order[t] * WIDTH], WIDTH, &out[t * WIDTH]);
    return out;
}

/// The shortest solution, or nothing when there is none (or more than maxStates positions were met).
inline std::optional<std::vector<Move>> ShortestSolution(const State& start, size_t maxStates = 3'000'000) {
    // Searched over sorted positions; the moves are recovered on the real tubes afterwards.
    std::vector<std::pair<State, int>> nodes{{Canonical(start), -1}};
    std::unordered_set<State> seen{nodes[0].first};
    int goal = -1;
    for (size_t head = 0; head < nodes.size() && goal < 0; ++head) {
        if (IsWon(nodes[head].first)) {
            goal = static_cast<int>(head);
            break;
        }
        const State here = nodes[head].first;
        ForEachMove(here, [&](Move, const State& next) {
            State key = Canonical(next);
            if (seen.size() > maxStates || !seen.insert(key).second) return;
            nodes.push_back({std::move(key), static_cast<int>(head)});
        });
    }
    if (goal < 0) return std::nullopt;
    std::vector<const State*> path;
    for (int n = goal; n >= 0; n = nodes[n].second) path.push_back(&nodes[n].first);
    std::reverse(path.begin(), path.end());
    std::vector<Move> moves;
    State current = start;
    for (size_t i = 1; i < path.size(); ++i) {
        bool found = false;
        ForEachMove(current, [&](Move m, const State& next) {
            if (found || Canonical(next) != *path[i]) return;
            moves.push_back(m);
            current = next;
            found = true;
        });
        if (!found) return std::nullopt;
    }
    return moves;
}

/// Whether any solution exists (depth first; quicker than the shortest one).
inline bool IsSolvable(const State& start, size_t maxStates = 3'000'000) {
    std::vector<State> stack{start};
    std::unordered_set<State> seen{Canonical(start)};
    while (!stack.empty()) {
        State s = std::move(stack.back());
        stack.pop_back();
        if (IsWon(s)) return true;
        ForEachMove(s, [&](Move, const State& next) {
            if (seen.size() > maxStates || !seen.insert(Canonical(next)).second) return;
            stack.push_back(next);
        });
    }
    return false;
}

} // namespace levelcheck
