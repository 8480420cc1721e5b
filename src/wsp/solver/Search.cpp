#include "wsp/solver/Search.h"

#include "wsp/solver/StateKey.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <limits>

// The search: a step tries every tube as a source in board order; a
// one-coloured source that fits on the tubes topped with its colour is poured
// out, otherwise one ball moves to each target. It is made fast by what it keeps:
//   - a tube is one interned code (StateKey.h), so a move is two table reads;
//   - a position's key is derived from its parent's by replacing two codes;
//   - running bit sets of the tubes each colour can drop onto, so finding
//     sources and targets is a walk over set bits;
//   - a position that is solved or already known is judged from its key and
//     codes alone, before any tube state changes.
// Counters, limits and the order of everything visited are those of the plain
// search that keys positions by the sorted text of their tubes, so the result
// is the same, move for move.

namespace Kelvo::WSP::Solver {

namespace {

using Clock = std::chrono::steady_clock;

// The clock and the stop token are read once per this many tries: a clock
// read costs more than a try, and this many tries take well under a millisecond.
constexpr int64_t CHECK_INTERVAL = 256;

// Tube sets as bit masks of board positions, 64 to a word.
constexpr int WORD_BITS = 64;
inline uint64_t Bit(int tube) { return uint64_t{1} << (static_cast<unsigned>(tube) % WORD_BITS); }
inline uint64_t AllIf(bool condition) { return uint64_t{0} - static_cast<uint64_t>(condition); }

// WORDS is the number of 64-bit words of a tube set when it is known at
// compile time (boards of up to 64 tubes), 0 when it is not.
template <int WORDS> class Searcher {
public:
    Searcher(const std::vector<Tube>& tubes, const SolveSettings& settings, std::stop_token stop)
        : m_Settings(settings), m_Stop(std::move(stop)), m_Pos(Encode(tubes)), m_Key(m_Pos.tubeCodes),
          m_Dict(static_cast<int>(tubes.size())) {
        m_TubeCount = static_cast<int>(tubes.size());
        m_Words = std::max(1, (m_TubeCount + WORD_BITS - 1) / WORD_BITS);
        const size_t colours = m_Pos.colourOfRank.size();
        m_ColourTotal.assign(std::max<size_t>(colours, 1), 0);
        for (const Tube& t : tubes)
            for (int ball : t.balls) ++m_ColourTotal[static_cast<size_t>(m_Pos.RankOf(ball))];
        // An empty tube reads as colour 0, which lets a colour-0 ball into every
        // empty tube; keep that, in ranks.
        m_EmptyTop = m_Pos.RankOf(0);
        m_Pos.codes.SetEmptyTop(m_EmptyTop);
        // At least one colour: a tube with nothing to offer adds zero to colour 0.
        m_Room.assign(std::max<size_t>(colours, 1), 0);
        m_OpenTop.assign(std::max<size_t>(colours, 1) * static_cast<size_t>(m_Words), 0);
        m_OpenEmpty.assign(static_cast<size_t>(m_Words), 0);
        m_Active.assign(static_cast<size_t>(m_Words), 0);
        m_Tubes.resize(tubes.size());
        for (int i = 0; i < m_TubeCount; ++i) {
            At(i).size = tubes[static_cast<size_t>(i)].size;
            Load(i, m_Pos.tubeCodes[static_cast<size_t>(i)]);
            Recount(i, Part{0, 0, 0, 0, 0, 0}, PartOf(At(i)));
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
    int Words() const { return WORDS ? WORDS : m_Words; }
    uint64_t& OpenTop(int colour, int word) {
        return m_OpenTop[static_cast<size_t>(colour) * static_cast<size_t>(Words()) + static_cast<size_t>(word)];
    }

    void Load(int tube, uint32_t code) {
        TubeState& t = At(tube);
        const TubeCodes::Info& info = m_Pos.codes.Get(code);
        t.code = code;
        t.count = info.count;
        t.top = info.top;
        t.same = info.run == info.count;
        t.solved = (info.count == 0) | ((info.count == t.size) & t.same);
    }

    // A tube's part in the running totals: whether it is unsolved, the free
    // slots it offers on top of its colour, and the sets it belongs to.
    struct Part {
        int colour;      ///< the colour it is open to (0 when none; then it offers nothing)
        int room;
        uint64_t open;   ///< all ones when it has a slot on top of a colour
        uint64_t empty;  ///< all ones when empty and able to take a ball
        uint64_t active; ///< all ones when worth trying as a source: not empty, not done
        int unsolved;
    };

    // Branch free: which case a tube is in is the search's coin toss, so
    // branches here would mostly mispredict.
    Part PartOf(const TubeState& t) const {
        const bool empty = t.count == 0;
        const bool open = !empty & (t.count < t.size);
        // Solved and the only tube of its colour: nothing left to do with it.
        const int held = t.top * static_cast<int>(!empty);
        const bool done = t.solved & (m_ColourTotal[static_cast<size_t>(held)] == t.count);
        return {t.top * static_cast<int>(open), (t.size - t.count) * static_cast<int>(open), AllIf(open),
                AllIf(empty & (t.size > 0)), AllIf(!empty & !done), static_cast<int>(!t.solved)};
    }

    // Moves a tube's part in the running totals from `before` to `after`.
    void Recount(int tube, const Part& before, const Part& after) {
        const auto word = static_cast<int>(static_cast<unsigned>(tube) / WORD_BITS);
        const uint64_t bit = Bit(tube);
        m_Unsolved += after.unsolved - before.unsolved;
        m_OpenEmpty[static_cast<size_t>(word)] ^= bit & (before.empty ^ after.empty);
        m_Active[static_cast<size_t>(word)] ^= bit & (before.active ^ after.active);
        m_Room[static_cast<size_t>(before.colour)] -= before.room;
        m_Room[static_cast<size_t>(after.colour)] += after.room;
        OpenTop(before.colour, word) ^= bit & before.open;
        OpenTop(after.colour, word) ^= bit & after.open;
    }

    void Set(int tube, uint32_t code) {
        const Part before = PartOf(At(tube));
        Load(tube, code);
        Recount(tube, before, PartOf(At(tube)));
    }

    // Puts back a tube state saved before a move.
    void Restore(int tube, const TubeState& saved) {
        const Part before = PartOf(At(tube));
        At(tube) = saved;
        Recount(tube, before, PartOf(saved));
    }

    // Checked before every try. The limits are only looked at when the try
    // count reaches m_NextCheck (set to 0 by anything that may stop the search),
    // the clock and the stop token every CHECK_INTERVAL tries, which keeps the
    // common case one comparison.
    bool IsNeedStop() {
        if (m_TryCount < m_NextCheck) return false;
        if (m_Stopped) return true;
        if (m_Settings.isStopOnFirstResult && m_ResultCount > 0) return Stop(StopReason::FirstResult);
        if (m_TryCount >= m_NextClockCheck) {
            m_NextClockCheck = m_TryCount + CHECK_INTERVAL;
            if (std::chrono::duration<double>(Clock::now() - m_TimeStart).count() > m_Settings.solveMaxTimeSeconds)
                return Stop(StopReason::TimeLimit);
            if (m_Stop.stop_requested()) return Stop(StopReason::Cancelled);
        }
        if (m_TryCount > m_Settings.solveMaxTryCount) return Stop(StopReason::TryLimit);
        const int64_t maxTry = m_Settings.solveMaxTryCount;
        m_NextCheck = std::min(m_NextClockCheck, maxTry < std::numeric_limits<int64_t>::max() ? maxTry + 1 : maxTry);
        return false;
    }

    // Every stop condition only ever becomes true, so the first one found holds
    // for the rest of the unwinding.
    bool Stop(StopReason reason) {
        m_Stopped = true;
        m_NextCheck = 0;
        m_StopReason = reason;
        return true;
    }

    // The search step from the current position: prune it when it was already
    // expanded at this path length or shorter, else try every tube as a source.
    void TrySolve() {
        if (m_Dict.Visit(m_Key.Data(), m_Key.Hash(), static_cast<uint32_t>(m_Moves.size()))) Expand();
    }

    // Tries every tube as a source, in board order. Empty tubes and solved
    // ones that alone hold their colour do nothing but count as tries, so they
    // are counted in bulk when no stop check can fall among them.
    void Expand() {
        int next = 0; // the first tube not yet counted
        for (int w = 0; w < Words(); ++w) {
            // Every move is undone before the next, so the set reads the same
            // here as when this step began.
            uint64_t sources = m_Active[static_cast<size_t>(w)];
            while (sources != 0) {
                const int i = w * WORD_BITS + std::countr_zero(sources);
                sources &= sources - 1;
                if (!CountIdleTries(i - next)) return;
                if (IsNeedStop()) return;
                ++m_TryCount;
                next = i + 1;
                TrySource(i);
            }
        }
        CountIdleTries(m_TubeCount - next);
    }

    // The tries of `count` sources with nothing to do; false when the search
    // must stop among them.
    bool CountIdleTries(int count) {
        if (m_TryCount + count <= m_NextCheck) {
            m_TryCount += count;
            return true;
        }
        for (int k = 0; k < count; ++k) {
            if (IsNeedStop()) return false;
            ++m_TryCount;
        }
        return true;
    }

    void TrySource(int i) {
        // Fields one by one: a copy of the whole state would wait on the
        // stores that just put it back.
        const TubeState& state = At(i);
        const int color = state.top, count = state.count, size = state.size;
        const bool same = state.same;
        // A one-coloured source that fits on the tubes topped with its colour
        // is poured out.
        const int room = m_Room[static_cast<size_t>(color)] - std::max(0, size - count);
        if (same & (room >= count)) {
            MoveMakeEmptyTube(i);
            return;
        }

        // The targets in board order: the tubes topped with this colour that
        // have a slot (every empty one too when the colour reads like an empty
        // tube), and the first empty tube unless the source is one colour.
        // Every move is undone before the next, so every word of the sets reads
        // the same as before the first move.
        bool firstEmptyPending = !same;
        for (int w = 0; w < Words(); ++w) {
            const uint64_t empty = m_OpenEmpty[static_cast<size_t>(w)];
            uint64_t targets = OpenTop(color, w) | (empty & AllIf(color == m_EmptyTop));
            if (firstEmptyPending && empty != 0) {
                targets |= empty & (~empty + 1);
                firstEmptyPending = false;
            }
            if (w == static_cast<int>(static_cast<unsigned>(i) / WORD_BITS)) targets &= ~Bit(i);
            while (targets != 0) {
                const int j = w * WORD_BITS + std::countr_zero(targets);
                targets &= targets - 1;
                MoveBall(i, j, color);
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
        for (int w = 0; w < Words() && target < 0; ++w)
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
        return (info.count == 0) | ((info.count == size) & (info.run == info.count));
    }

    // Continues from the position the moves just pushed lead to, where `from`
    // holds fromCode and `target` toCode. The tubes themselves change only when
    // the search goes on from there; a solved or pruned position needs just its
    // key.
    void CheckTrySolveRecursive(int from, uint32_t fromCode, int target, uint32_t toCode) {
        const size_t limit = m_Limit;
        const TubeState& f = At(from);
        const TubeState& t = At(target);
        const int unsolved = m_Unsolved + static_cast<int>(f.solved) + static_cast<int>(t.solved) -
                             static_cast<int>(IsSolved(fromCode, f.size)) - static_cast<int>(IsSolved(toCode, t.size));
        if (unsolved == 0) {
            if (m_Moves.size() < limit) {
                ++m_ResultCount;
                m_BestMoves = m_Moves;
                m_Limit = m_BestMoves.size();
                if (m_Settings.isStopOnFirstResult) m_NextCheck = 0;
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
    std::stop_token m_Stop;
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
    std::vector<uint64_t> m_Active;    ///< tubes a source can move from: not empty, not done
    int m_Unsolved = 0;
    std::vector<Move> m_Moves;
    std::vector<Move> m_BestMoves;
    size_t m_Limit = std::numeric_limits<size_t>::max(); ///< paths this long or longer are cut off
    int64_t m_TryCount = 0;
    int m_ResultCount = 0;
    bool m_Stopped = false;
    int64_t m_NextCheck = 0;       ///< try count at which the full check runs next; 0 after a stop or a result that stops
    int64_t m_NextClockCheck = 0;
    StopReason m_StopReason = StopReason::Exhausted;
    Clock::time_point m_TimeStart;
};

} // namespace

SolveResult Solve(const std::vector<Tube>& tubes, const SolveSettings& settings, std::stop_token stop) {
    if (tubes.size() <= static_cast<size_t>(WORD_BITS)) return Searcher<1>(tubes, settings, std::move(stop)).Run();
    return Searcher<0>(tubes, settings, std::move(stop)).Run();
}

SolveResult Solve(const LevelInput& level, const SolveSettings& settings) {
    return Solve(BuildTubes(level), settings);
}

} // namespace Kelvo::WSP::Solver
