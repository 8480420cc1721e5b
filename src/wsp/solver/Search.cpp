#include "wsp/solver/Search.h"

#include "wsp/solver/StateKey.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <limits>

namespace Kelvo::WSP::Solver {

namespace {

using Clock = std::chrono::steady_clock;

// The clock and the cancel flag are read once per this many tries: a clock
// read costs more than a try, and this many tries take well under a millisecond.
constexpr int64_t CHECK_INTERVAL = 256;

// Tube sets as bit masks of board positions, 64 to a word.
constexpr int WORD_BITS = 64;
inline uint64_t Bit(int tube) { return uint64_t{1} << (tube % WORD_BITS); }

class Searcher {
public:
    Searcher(const std::vector<Tube>& tubes, const SolveSettings& settings, const std::atomic<bool>* cancel)
        : m_Settings(settings), m_Cancel(cancel), m_Pos(Encode(tubes)), m_Key(m_Pos.tubeCodes),
          m_Dict(static_cast<int>(tubes.size())) {
        m_TubeCount = static_cast<int>(tubes.size());
        m_Words = (m_TubeCount + WORD_BITS - 1) / WORD_BITS;
        const size_t colours = m_Pos.colourOfRank.size();
        m_ColourTotal.assign(colours, 0);
        for (const Tube& t : tubes)
            for (int ball : t.balls) ++m_ColourTotal[static_cast<size_t>(m_Pos.RankOf(ball))];
        // An empty tube reads as colour 0, which lets a colour-0 ball into every
        // empty tube; keep that, in ranks.
        m_EmptyTop = m_Pos.RankOf(0);
        m_Pos.codes.SetEmptyTop(m_EmptyTop);
        m_Room.assign(colours, 0);
        m_OpenTop.assign(colours * static_cast<size_t>(m_Words), 0);
        m_OpenEmpty.assign(static_cast<size_t>(m_Words), 0);
        m_Tubes.resize(tubes.size());
        for (int i = 0; i < m_TubeCount; ++i) {
            At(i).size = tubes[static_cast<size_t>(i)].size;
            Load(i, m_Pos.tubeCodes[static_cast<size_t>(i)]);
            Count(i, +1);
        }
    }

    SolveResult Run() {
        m_TimeStart = Clock::now();
        TrySolve();
        SolveResult result;
        result.ballMoves = m_BestMoves;
        result.moves = CollapseRepeatedMoves(m_BestMoves, &result.ballCounts);
        result.tryCount = m_TryCount;
        result.resultCount = m_ResultCount;
        result.stateCount = m_Dict.Size();
        result.stopReason = m_StopReason;
        result.seconds = std::chrono::duration<double>(Clock::now() - m_TimeStart).count();
        return result;
    }

private:
    // What the search asks of a tube, copied out of the code table.
    struct TubeState {
        uint32_t code;
        int32_t size;
        int32_t count;
        int32_t top; ///< colour rank; the empty tube's colour for an empty tube
        bool same;   ///< one colour (true when empty)
        bool solved; ///< empty, or full of one colour
    };

    TubeState& At(int tube) { return m_Tubes[static_cast<size_t>(tube)]; }
    uint64_t& OpenTop(int colour, int word) {
        return m_OpenTop[static_cast<size_t>(colour) * static_cast<size_t>(m_Words) + static_cast<size_t>(word)];
    }

    void Load(int tube, uint32_t code) {
        TubeState& t = At(tube);
        const TubeCodes::Info& info = m_Pos.codes.Get(code);
        t.code = code;
        t.count = info.count;
        t.top = info.top;
        t.same = info.run == info.count;
        t.solved = info.count == 0 || (info.count == t.size && t.same);
    }

    // Adds (+1) or removes (-1) a tube's part in the running totals: unsolved
    // tubes, the free slots on top of each colour, and the sets of tubes a ball
    // can drop into.
    void Count(int tube, int sign) {
        const TubeState& t = At(tube);
        const int word = tube / WORD_BITS;
        m_Unsolved += t.solved ? 0 : sign;
        if (t.count == 0) {
            if (t.size > 0) m_OpenEmpty[static_cast<size_t>(word)] ^= Bit(tube);
            return;
        }
        if (t.count >= t.size) return;
        m_Room[static_cast<size_t>(t.top)] += sign * (t.size - t.count);
        OpenTop(t.top, word) ^= Bit(tube);
    }

    void Set(int tube, uint32_t code) {
        Count(tube, -1);
        Load(tube, code);
        Count(tube, +1);
    }

    // Puts back a tube state saved before a move.
    void Restore(int tube, const TubeState& saved) {
        Count(tube, -1);
        At(tube) = saved;
        Count(tube, +1);
    }

    // Checked before every try. The limits are only looked at when a try
    // count or a result makes one possible, and the clock and the cancel flag
    // every CHECK_INTERVAL tries, which keeps the common case one comparison.
    bool IsNeedStop() {
        if (m_TryCount < m_NextCheck && !m_CheckNow) return false;
        if (m_Stopped) return true;
        if (m_Settings.isStopOnFirstResult && m_ResultCount > 0) return Stop(StopReason::FirstResult);
        if (m_TryCount >= m_NextClockCheck) {
            m_NextClockCheck = m_TryCount + CHECK_INTERVAL;
            if (std::chrono::duration<double>(Clock::now() - m_TimeStart).count() > m_Settings.solveMaxTimeSeconds)
                return Stop(StopReason::TimeLimit);
            if (m_Cancel && m_Cancel->load(std::memory_order_relaxed)) return Stop(StopReason::Cancelled);
        }
        if (m_TryCount > m_Settings.solveMaxTryCount) return Stop(StopReason::TryLimit);
        const int64_t maxTry = m_Settings.solveMaxTryCount;
        m_NextCheck = std::min(m_NextClockCheck, maxTry < std::numeric_limits<int64_t>::max() ? maxTry + 1 : maxTry);
        return false;
    }

    // Every stop condition only ever becomes true, so the first one found holds
    // for the rest of the unwinding.
    bool Stop(StopReason reason) {
        m_Stopped = m_CheckNow = true;
        m_StopReason = reason;
        return true;
    }

    // The search step from the current position: prune it when it was already
    // expanded at this path length or shorter, else try every tube as a source.
    void TrySolve() {
        if (m_Dict.Visit(m_Key.Data(), m_Key.Hash(), static_cast<uint32_t>(m_Moves.size()))) Expand();
    }

    void Expand() {
        for (int i = 0; i < m_TubeCount; ++i) {
            if (IsNeedStop()) return;
            ++m_TryCount;
            const TubeState source = At(i);
            if (source.count == 0) continue;
            const int color = source.top;
            // Solved and the only tube of its colour: nothing left to do with it.
            if (source.solved && m_ColourTotal[static_cast<size_t>(color)] == source.count) continue;

            if (source.same) {
                // Free slots on the other tubes topped with this colour.
                const int room = m_Room[static_cast<size_t>(color)] - std::max(0, source.size - source.count);
                if (room >= source.count) {
                    MoveMakeEmptyTube(i);
                    continue;
                }
            }

            // The targets in board order: the tubes topped with this colour that
            // have a slot (every empty one too when the colour reads like an empty
            // tube), and the first empty tube unless the source is one colour.
            // A move is undone before the next, so every word of the sets reads
            // the same as before the first move.
            bool firstEmptyPending = !source.same;
            for (int w = 0; w < m_Words; ++w) {
                const uint64_t empty = m_OpenEmpty[static_cast<size_t>(w)];
                uint64_t targets = OpenTop(color, w) | (color == m_EmptyTop ? empty : 0);
                if (firstEmptyPending && empty != 0) {
                    targets |= empty & (~empty + 1);
                    firstEmptyPending = false;
                }
                if (w == i / WORD_BITS) targets &= ~Bit(i);
                while (targets != 0) {
                    const int j = w * WORD_BITS + std::countr_zero(targets);
                    targets &= targets - 1;
                    MoveBall(i, j, color);
                }
            }
        }
    }

    void MoveBall(int from, int target, int color) {
        m_Moves.push_back({from, target});
        CheckTrySolveRecursive(from, m_Pos.codes.Pop(At(from).code), target,
                               m_Pos.codes.Push(At(target).code, color));
        m_Moves.pop_back();
    }

    // Pours a one-coloured source onto the tubes already topped with its colour,
    // first such tube first, until the source is empty.
    void MoveMakeEmptyTube(int from) {
        const int color = At(from).top;
        int target = -1;
        for (int w = 0; w < m_Words && target < 0; ++w)
            if (const uint64_t open = OpenTop(color, w) & ~(w == from / WORD_BITS ? Bit(from) : 0))
                target = w * WORD_BITS + std::countr_zero(open);
        // The caller checked there is room for every ball, so a target is always found.
        assert(target >= 0);
        if (target < 0) return;

        // One ball at a time, as moves; the positions in between are never
        // searched, so the tubes change once.
        const int moved = std::min(At(target).size - At(target).count, At(from).count);
        uint32_t toCode = At(target).code, fromCode = At(from).code;
        for (int k = 0; k < moved; ++k) {
            toCode = m_Pos.codes.Push(toCode, color);
            fromCode = m_Pos.codes.Pop(fromCode);
            m_Moves.push_back({from, target});
        }

        if (m_Pos.codes.Get(fromCode).count == 0) {
            CheckTrySolveRecursive(from, fromCode, target, toCode);
        } else {
            const TubeState savedFrom = At(from), savedTarget = At(target);
            m_Key.PushReplaced(savedFrom.code, fromCode, savedTarget.code, toCode,
                               HashChange(savedFrom.code, fromCode, savedTarget.code, toCode));
            Set(target, toCode);
            Set(from, fromCode);
            MoveMakeEmptyTube(from);
            Restore(target, savedTarget);
            Restore(from, savedFrom);
            m_Key.Pop();
        }
        m_Moves.resize(m_Moves.size() - static_cast<size_t>(moved));
    }

    uint64_t HashChange(uint32_t oldA, uint32_t newA, uint32_t oldB, uint32_t newB) const {
        const TubeCodes& c = m_Pos.codes;
        return c.Get(newA).hash - c.Get(oldA).hash + c.Get(newB).hash - c.Get(oldB).hash;
    }

    bool IsSolved(uint32_t code, int size) const {
        const TubeCodes::Info& info = m_Pos.codes.Get(code);
        return info.count == 0 || (info.count == size && info.run == info.count);
    }

    // Continues from the position the moves just pushed lead to, where `from`
    // holds fromCode and `target` toCode. The tubes themselves change only when
    // the search goes on from there; a solved or pruned position needs just its
    // key.
    void CheckTrySolveRecursive(int from, uint32_t fromCode, int target, uint32_t toCode) {
        const size_t limit = m_BestMoves.empty() ? std::numeric_limits<size_t>::max() : m_BestMoves.size();
        const TubeState& f = At(from);
        const TubeState& t = At(target);
        const int unsolved = m_Unsolved + static_cast<int>(f.solved) + static_cast<int>(t.solved) -
                             static_cast<int>(IsSolved(fromCode, f.size)) - static_cast<int>(IsSolved(toCode, t.size));
        if (unsolved == 0) {
            if (m_Moves.size() < limit) {
                ++m_ResultCount;
                m_BestMoves = m_Moves;
                m_CheckNow = m_CheckNow || m_Settings.isStopOnFirstResult;
            }
            return;
        }
        if (m_Moves.size() >= limit) return;

        m_Key.PushReplaced(f.code, fromCode, t.code, toCode, HashChange(f.code, fromCode, t.code, toCode));
        if (m_Dict.Visit(m_Key.Data(), m_Key.Hash(), static_cast<uint32_t>(m_Moves.size()))) {
            const TubeState savedFrom = f, savedTarget = t;
            Set(target, toCode);
            Set(from, fromCode);
            Expand();
            Restore(target, savedTarget);
            Restore(from, savedFrom);
        }
        m_Key.Pop();
    }

    SolveSettings m_Settings;
    const std::atomic<bool>* m_Cancel;
    EncodedPosition m_Pos;
    SortedCodes m_Key;
    StateSet m_Dict;
    int m_TubeCount = 0;
    int m_Words = 1;
    int m_EmptyTop = -1;
    std::vector<TubeState> m_Tubes;
    std::vector<int> m_ColourTotal;
    std::vector<int> m_Room;          ///< per colour: free slots on the non-empty tubes topped with it
    std::vector<uint64_t> m_OpenTop;  ///< per colour: tubes topped with it that have a slot
    std::vector<uint64_t> m_OpenEmpty; ///< empty tubes that can take a ball
    int m_Unsolved = 0;
    std::vector<Move> m_Moves;
    std::vector<Move> m_BestMoves;
    int64_t m_TryCount = 0;
    int m_ResultCount = 0;
    bool m_Stopped = false;
    bool m_CheckNow = false;       ///< a result or a stop wants the full check at the next try
    int64_t m_NextCheck = 0;       ///< try count at which the full check runs next
    int64_t m_NextClockCheck = 0;
    StopReason m_StopReason = StopReason::Exhausted;
    Clock::time_point m_TimeStart;
};

} // namespace

SolveResult Solve(const std::vector<Tube>& tubes, const SolveSettings& settings, const std::atomic<bool>* cancel) {
    return Searcher(tubes, settings, cancel).Run();
}

SolveResult Solve(const LevelInput& level, const SolveSettings& settings) {
    return Solve(BuildTubes(level), settings);
}

} // namespace Kelvo::WSP::Solver
