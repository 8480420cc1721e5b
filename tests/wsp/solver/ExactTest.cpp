/*
 * Checks the exact solver's shortest plans, counted in taps or in single balls. Boards are written
 * by hand or dealt from a seed; PlainShortest finds the least count by brute force, and PlanWins
 * replays the solver's own moves. Both lean on ApplyMove and IsWon, so the hand-worked figures in
 * the table anchor the move rule itself. The remaining tests cover runs cut short by a budget or a
 * stop, and compare the optimum with what the ordinary search finds.
 */
#include "SolverTestSupport.h"

#include "wsp/solver/Exact.h"
#include "wsp/solver/Search.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <unordered_set>
#include <thread>

using namespace Kelvo::WSP::Solver;

namespace {

// Liquids are listed from the top ball down, and hidden counts balls from the bottom. T({1, 1, 0,
// 0}, 4, 3) therefore shows only its first 1.
ExactTube T(std::vector<int> liquids, int capacity = 4, int hidden = 0) { return {capacity, std::move(liquids), hidden}; }

ExactPosition P(std::vector<ExactTube> tubes, int completeSize = 0) { return {std::move(tubes), completeSize}; }

// Writes each tube top ball first, with a question mark before hidden balls and the capacity last:
// T({1, 1, 0, 0}, 4, 3) becomes [1,?1,?0,?0/4].
std::string Describe(const ExactPosition& p) {
    std::string s;
    for (const ExactTube& t : p.tubes) {
        s += "[";
        for (size_t i = 0; i < t.liquids.size(); ++i)
            s += (i ? "," : "") + std::string(static_cast<int>(t.liquids.size() - i) <= t.hidden ? "?" : "") +
                 std::to_string(t.liquids[i]);
        s += "/" + std::to_string(t.capacity) + "]";
    }
    return s;
}

// The fewest moves by plain breadth-first search over every legal move, with
// positions told apart by their tubes' contents in sorted order; -1 when no
// win is reachable.
int PlainShortest(const ExactPosition& start, MoveCount count) {
    // Sorting the tube texts makes boards that differ only in tube order share one key. Capacity
    // and hidden count are part of the text because they change which moves are possible later.
    // The comma after each colour keeps 1,2 apart from 12. completeSize is left out, as it is the
    // same for every position of one search.
    auto key = [](const ExactPosition& p) {
        std::vector<std::string> tubes;
        for (const ExactTube& t : p.tubes) {
            std::string text = std::to_string(t.capacity) + "/" + std::to_string(t.hidden) + ":";
            for (int c : t.liquids) text += std::to_string(c) + ",";
            tubes.push_back(text);
        }
        std::sort(tubes.begin(), tubes.end());
        std::string all;
        for (const std::string& t : tubes) all += t + "|";
        return all;
    };
    std::unordered_set<std::string> seen{key(start)};
    std::deque<std::pair<ExactPosition, int>> queue{{start, 0}};
    while (!queue.empty()) {
        // This copies the front entry, so p stays valid after the pop and while new entries are
        // pushed.
        auto [p, depth] = queue.front();
        queue.pop_front();
        // Entries leave the queue in order of depth, so the first won position has the fewest
        // moves. A start that is already won gives 0.
        if (IsWon(p)) return depth;
        const int n = static_cast<int>(p.tubes.size());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // ApplyMove changes the position it is given, so each pair of tubes is tried on a
                // fresh copy.
                ExactPosition next = p;
                if (!ApplyMove(next, {i, j}, count)) continue;
                // Marking a position as seen when it is queued, not when it is taken out, keeps it
                // from being queued twice.
                if (seen.insert(key(next)).second) queue.push_back({next, depth + 1});
            }
    }
    return -1;
}

// Plays the plan by the move rule; true when every move is legal, carries
// what the solver said, and the board ends won.
::testing::AssertionResult PlanWins(ExactPosition p, const ExactResult& r, MoveCount count) {
    // Must come before the loop, which indexes ballCounts by move. Since count equals the number
    // of moves for both ways of counting, a plan counted in balls has to list each ball as its own
    // move.
    if (r.moves.size() != static_cast<size_t>(r.count) || r.ballCounts.size() != r.moves.size())
        return ::testing::AssertionFailure() << r.moves.size() << " moves for a count of " << r.count;
    for (size_t k = 0; k < r.moves.size(); ++k) {
        int carried = 0;
        if (!ApplyMove(p, r.moves[k], count, &carried))
            return ::testing::AssertionFailure() << "move " << k << " is not legal";
        if (carried != r.ballCounts[k]) return ::testing::AssertionFailure() << "move " << k << " carries " << carried;
    }
    if (!IsWon(p)) return ::testing::AssertionFailure() << "the plan ends on " << Describe(p);
    return ::testing::AssertionSuccess();
}

struct Known {
    const char* name;
    ExactPosition position;
    int taps, balls; // -1: no win
};

} // namespace

TEST(ExactSolver, KnownOptimaForBothCounts) {
    // Taps and balls differ when a tap carries a run. In "two runs gathered" the taps carry 2
    // zeros, 1 zero and 2 ones, which makes 3 taps but 2 + 1 + 2 = 5 balls.
    const Known cases[] = {
        {"already won", P({T({0, 0, 0, 0}), T({})}), 0, 0},
        {"one move", P({T({0, 0, 0}), T({0})}), 1, 1},
        // Each tube's bottom ball is under the other colour, so one ball goes
        // the long way round through the spare tube.
        {"forced detour", P({T({0, 1}, 2), T({1, 0}, 2), T({}, 2)}), 3, 3},
        {"two runs gathered", P({T({0, 0, 1, 1}), T({0, 1, 1}), T({0})}), 3, 5},
        // Without a tap that carries only part of a run (the target has less
        // room than the run) this one cannot be won at all.
        {"a run that must split", P({T({2, 0, 0}), T({2, 1, 1}), T({2, 2, 0}), T({0, 1, 1})}), 7, 11},
        // The hidden 1 under each top 1 stops the tap's run: the 1s go one at a time.
        {"hidden balls stop a tap", P({T({1, 1, 0, 0}, 4, 3), T({1, 1, 0, 0}, 4, 3), T({})}), 6, 6},
        {"no move at all", P({T({0, 1}, 2), T({1, 0}, 2)}), -1, -1},
        {"a colour short of a full tube", P({T({0, 0, 0}), T({1, 1, 1, 1}), T({})}), -1, -1},
        {"a spare tube smaller than the rest", P({T({0, 1}, 2), T({1, 0}, 2), T({}, 1)}, 2), 3, 3},
        {"a spare tube that cannot complete", P({T({0, 1, 0}, 3), T({1, 0, 1}, 3), T({})}, 3), 5, 7},
        {"moves left but no win", P({T({0, 1, 0}, 3), T({1, 0, 1}, 3), T({}, 1)}, 3), -1, -1},
    };
    for (const Known& k : cases) {
        for (MoveCount count : {MoveCount::Taps, MoveCount::Balls}) {
            const bool taps = count == MoveCount::Taps;
            SCOPED_TRACE(std::string(k.name) + (taps ? " (taps)" : " (balls)"));
            const int want = taps ? k.taps : k.balls;
            // The table is checked against the plain search first, so a wrong figure in it is not
            // blamed on the solver.
            ASSERT_EQ(PlainShortest(k.position, count), want) << "the hand-checked figure";
            const ExactResult r = SolveExact(k.position, count);
            if (want < 0) {
                EXPECT_EQ(r.outcome, ExactOutcome::NoWin);
                EXPECT_EQ(r.count, -1);
                EXPECT_TRUE(r.moves.empty());
            } else {
                EXPECT_EQ(r.outcome, ExactOutcome::Solved);
                EXPECT_EQ(r.count, want);
                EXPECT_TRUE(PlanWins(k.position, r, count));
            }
        }
    }
}

// Ten shapes, six seeds and two ways of counting give 120 comparisons. The boards stay small
// because the plain search keeps every position it has seen in memory.
TEST(ExactSolver, MatchesAPlainSearchOnSmallDeals) {
    struct Shape {
        int colours, perTube, spare;
        bool blind;
        std::vector<int> smallSpares; ///< capacities of extra tubes that can never complete
    };
    const Shape shapes[] = {{3, 3, 1, false, {}}, {3, 4, 1, false, {}}, {4, 3, 1, false, {}}, {3, 4, 2, true, {}},
                            {4, 4, 1, true, {}},  {4, 3, 2, false, {}}, {5, 3, 1, false, {}}, {3, 3, 0, false, {2, 1}},
                            {3, 3, 1, false, {2}}, {3, 3, 0, true, {2, 2}}};
    int unsolvable = 0;
    for (const Shape& shape : shapes) {
        for (unsigned seed = 0; seed < 6; ++seed) {
            LevelInput level = SolverTest::Deal(seed, shape.colours, shape.perTube, shape.spare);
            // The tubes hold exactly one colour's balls, so the default size has to follow the
            // shape.
            level.defaultTubeSize = shape.perTube;
            while (static_cast<int>(level.tubes.size()) < level.numberTube) level.tubes.push_back({});
            // The full-size empty tubes are filled in before these are added; otherwise the small
            // ones would take their places in the count. Shape {3, 3, 1, false, {2}} ends with 3 +
            // 1 + 1 = 5 tubes.
            for (int capacity : shape.smallSpares) level.tubes.push_back({capacity, {}});
            level.numberTube = static_cast<int>(level.tubes.size());
            const ExactPosition p = PositionOfLevel(level, shape.blind);
            for (MoveCount count : {MoveCount::Taps, MoveCount::Balls}) {
                SCOPED_TRACE(Describe(p) + (count == MoveCount::Taps ? " taps" : " balls"));
                const int plain = PlainShortest(p, count);
                const ExactResult r = SolveExact(p, count);
                if (plain < 0) {
                    ++unsolvable;
                    EXPECT_EQ(r.outcome, ExactOutcome::NoWin);
                } else {
                    ASSERT_EQ(r.outcome, ExactOutcome::Solved);
                    EXPECT_EQ(r.count, plain);
                    EXPECT_TRUE(PlanWins(p, r, count));
                }
            }
        }
    }
    EXPECT_GT(unsolvable, 0) << "the deals include lost ones, so proofs of no win are checked too";
}

TEST(ExactSolver, ABudgetRunOutIsUnknownNeverANumber) {
    const ExactPosition deal = PositionOfLevel(SolverTest::Deal(7, 12, 4, 2));
    ExactBudget few;
    // Twenty states are far too few for twelve colours, so the run must end on this limit.
    few.maxStates = 20;
    ExactResult r = SolveExact(deal, MoveCount::Balls, few);
    EXPECT_EQ(r.outcome, ExactOutcome::Unknown);
    EXPECT_EQ(r.stop, ExactStop::StateLimit);
    EXPECT_EQ(r.count, -1);
    EXPECT_TRUE(r.moves.empty());

    ExactBudget small;
    // 64 << 10 is 65,536 bytes. The bytes reported afterwards must stay within that, even though
    // the run ended by hitting the limit.
    small.maxBytes = 64 << 10;
    r = SolveExact(deal, MoveCount::Taps, small);
    EXPECT_EQ(r.outcome, ExactOutcome::Unknown);
    EXPECT_EQ(r.stop, ExactStop::MemoryLimit);
    EXPECT_LE(r.bytes, small.maxBytes);

    // A lost deal is proven lost only when the budget lets every position be seen.
    const ExactPosition lost = PositionOfLevel(SolverTest::Deal(5, 7, 4, 1));
    // The default budget proves the deal lost first, so the Unknown that follows comes from the
    // small budget and not from the deal.
    ASSERT_EQ(SolveExact(lost, MoveCount::Balls).outcome, ExactOutcome::NoWin);
    r = SolveExact(lost, MoveCount::Balls, few);
    EXPECT_EQ(r.outcome, ExactOutcome::Unknown);
    EXPECT_EQ(r.stop, ExactStop::StateLimit);

    std::stop_source stop;
    stop.request_stop();
    r = SolveExact(deal, MoveCount::Taps, {}, stop.get_token());
    EXPECT_EQ(r.outcome, ExactOutcome::Unknown);
    EXPECT_EQ(r.stop, ExactStop::Cancelled);
}

TEST(ExactSolver, NeverMoreTapsThanTheReplayOfTheSearch) {
    SolveSettings settings;
    // Without a clock the search depends on its try count alone and gives the same plan on each
    // machine.
    settings.solveMaxTimeSeconds = std::numeric_limits<float>::infinity();
    settings.solveMaxTryCount = 20'000;
    int compared = 0;
    for (unsigned seed = 0; seed < 8; ++seed) {
        const LevelInput level = SolverTest::Deal(seed, 6, 4, 2);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SolveResult search = Solve(level, settings);
        // A deal the search could not solve within its tries offers no plan to compare. The check
        // on compared at the end keeps the test from passing with hardly any deals left.
        if (search.moves.empty()) continue;
        ++compared;
        const ExactPosition p = PositionOfLevel(level);
        const ExactResult taps = SolveExact(p, MoveCount::Taps);
        const ExactResult balls = SolveExact(p, MoveCount::Balls);
        ASSERT_EQ(taps.outcome, ExactOutcome::Solved);
        ASSERT_EQ(balls.outcome, ExactOutcome::Solved);
        // The search's plan is a legal way to win, so its length is an upper bound for the
        // optimum, in taps here and in single balls below.
        EXPECT_LE(taps.count, static_cast<int>(search.moves.size()));
        EXPECT_LE(balls.count, static_cast<int>(search.ballMoves.size()));
        EXPECT_LE(taps.count, balls.count) << "a tap carries at least one ball";
    }
    EXPECT_GT(compared, 4);
}

TEST(ExactSolver, AStopFromAnotherThreadEndsTheSearch) {
    // Far more positions than the memory budget holds: only the stop ends it soon.
    const ExactPosition hard = PositionOfLevel(SolverTest::Deal(0, 14, 6, 4));
    ExactResult r;
    // The jthread hands its own stop token to the lambda, which is what request_stop signals
    // below. It is declared after r, so r outlives the worker that writes to it.
    std::jthread worker([&](std::stop_token stop) { r = SolveExact(hard, MoveCount::Balls, {}, stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    worker.request_stop();
    // Joining makes the worker's write to r complete and visible before it is read.
    worker.join();
    EXPECT_EQ(r.outcome, ExactOutcome::Unknown);
    EXPECT_EQ(r.stop, ExactStop::Cancelled);
    EXPECT_EQ(r.count, -1);
}
