/*
 * Compares the fast search with a plain reference search, then replays its solutions on a board
 * model. BuildTubes turns a level into the tubes that both searches start from, and Limits takes
 * the clock out, so a comparison rests on the try budget alone. Equal solutions are not enough:
 * tries and results must match too, which ties the fast search to the reference's order and
 * pruning. Other tests cover the ways a run can end and the folding of one-ball moves into runs.
 */
#include "SolverTestSupport.h"

#include "wsp/solver/Search.h"

#include <gtest/gtest.h>

#include <stop_token>

#include <limits>
#include <numeric>

using namespace Kelvo::WSP::Solver;
using SolverTest::BoardModel;
using SolverTest::Deal;
using SolverTest::ReferenceSearch;

namespace {

// An infinite time limit leaves the try count, the first result or exhaustion to end the search,
// so a run can be repeated exactly.
SolveSettings Limits(int64_t tries, bool stopOnFirst = false) {
    SolveSettings s;
    s.solveMaxTimeSeconds = std::numeric_limits<float>::infinity();
    s.solveMaxTryCount = tries;
    s.isStopOnFirstResult = stopOnFirst;
    return s;
}

// The number at the end counts tubes the level has but does not list. Four tubes with two listed
// read [1 1 1 1 ][0 0 0 0 ] +2.
std::string Describe(const LevelInput& level) {
    std::string text;
    for (const auto& t : level.tubes) {
        text += "[";
        for (int c : t.liquids) text += std::to_string(c) + " ";
        text += "]";
    }
    return text + " +" + std::to_string(level.numberTube - static_cast<int>(level.tubes.size()));
}

// When ids is not empty it holds one id per colour; when empty, Deal picks them.
struct Shape {
    const char* name;
    int colours, perTube, extra;
    std::vector<int> ids;
    int64_t tries;
};

// Small levels of several shapes, the colour-id layouts that matter for the
// empty-tube rule (colour 0 smallest, absent, or in the middle), and budgets
// that both finish and cut the search off.
const Shape SHAPES[] = {
    {"three colours, exhausted", 3, 4, 2, {}, 1'000'000'000},
    {"four colours", 4, 4, 2, {}, 40'000},
    {"five colours, one spare tube", 5, 4, 1, {}, 40'000},
    {"tubes of three", 4, 3, 2, {}, 40'000},
    {"no colour 0", 4, 4, 2, {5, 9, 2, 7}, 40'000},
    {"colour 0 not the smallest id", 4, 4, 2, {-3, 0, 4, 1}, 40'000},
    {"six colours, tight budget", 6, 4, 2, {}, 5'000},
    {"twenty tubes, past the unrolled key lengths", 18, 4, 2, {}, 3'000},
};

} // namespace

TEST(SolverSearch, MatchesThePlainSearchOnSmallLevels) {
    for (const Shape& shape : SHAPES) {
        for (unsigned seed = 0; seed < 4; ++seed) {
            for (bool stopOnFirst : {false, true}) {
                const LevelInput level = Deal(seed, shape.colours, shape.perTube, shape.extra, shape.ids);
                SCOPED_TRACE(std::string(shape.name) + " " + Describe(level) + (stopOnFirst ? " first" : ""));
                const auto tubes = BuildTubes(level);
                const SolveResult fast = Solve(tubes, Limits(shape.tries, stopOnFirst));
                const auto plain = ReferenceSearch(tubes, shape.tries, stopOnFirst).Run();
                // The move lists must be identical, so another solution of the same length fails
                // as well. A change to the order in which moves are tried has to be made in both
                // searches.
                EXPECT_EQ(fast.ballMoves, plain.best);
                EXPECT_EQ(fast.tryCount, plain.tries);
                EXPECT_EQ(fast.resultCount, plain.results);
            }
        }
    }
}

TEST(SolverSearch, PartlyFilledTubesOfMixedCapacity) {
    LevelInput level;
    // Four tubes are listed, so the fifth is empty. The test does not ask for a solution to exist,
    // only that both searches agree.
    level.numberTube = 5;
    level.tubes = {{5, {1, 0, 2}}, {0, {2, 0, 1, 1}}, {3, {0, 2}}, {0, {1, 2}}};
    level.defaultTubeSize = 4;
    const auto tubes = BuildTubes(level);
    const SolveResult fast = Solve(tubes, Limits(200'000));
    const auto plain = ReferenceSearch(tubes, 200'000, false).Run();
    EXPECT_EQ(fast.ballMoves, plain.best);
    EXPECT_EQ(fast.tryCount, plain.tries);
    EXPECT_EQ(fast.resultCount, plain.results);
}

// More than 64 tubes: the tube sets span two words. The tubes in play sit
// across the word boundary, after tubes that are already done.
TEST(SolverSearch, MatchesThePlainSearchOnBoardsOfManyTubes) {
    for (unsigned seed = 0; seed < 3; ++seed) {
        const LevelInput mixed = Deal(seed, 3, 4, 2);
        LevelInput level;
        // Done tubes fill indexes 0 to 61, so the three dealt ones sit at 62, 63 and 64 and the
        // two empty ones at 65 and 66. Their ids start at 3 to stay clear of the three dealt
        // colours.
        for (int c = 0; c < 62; ++c) level.tubes.push_back({0, {c + 3, c + 3, c + 3, c + 3}});
        level.tubes.insert(level.tubes.end(), mixed.tubes.begin(), mixed.tubes.end());
        level.numberTube = static_cast<int>(level.tubes.size()) + 2;
        SCOPED_TRACE(Describe(mixed));
        const auto tubes = BuildTubes(level);
        ASSERT_EQ(tubes.size(), 67u);
        const SolveResult fast = Solve(tubes, Limits(20'000));
        const auto plain = ReferenceSearch(tubes, 20'000, false).Run();
        // Without this, two searches that both found nothing would agree and prove little.
        EXPECT_FALSE(fast.ballMoves.empty());
        EXPECT_EQ(fast.ballMoves, plain.best);
        EXPECT_EQ(fast.tryCount, plain.tries);
        EXPECT_EQ(fast.resultCount, plain.results);
    }
}

TEST(SolverSearch, LevelsWithNothingToDoHaveNoMoves) {
    LevelInput solved;
    solved.numberTube = 4;
    solved.tubes = {{0, {1, 1, 1, 1}}, {0, {0, 0, 0, 0}}};
    LevelInput onlyEmpty;
    onlyEmpty.numberTube = 3;
    onlyEmpty.defaultTubeSize = 4;
    // A full set of finished tubes, a board of empty tubes and a level with no tubes set. A board
    // that is already won counts as no result, not as a solution of length zero.
    for (const LevelInput& level : {solved, onlyEmpty, LevelInput{}}) {
        SCOPED_TRACE(Describe(level));
        const SolveResult r = Solve(level);
        EXPECT_TRUE(r.moves.empty());
        EXPECT_EQ(r.resultCount, 0);
        EXPECT_EQ(r.stopReason, StopReason::Exhausted);
    }
}

TEST(SolverSearch, SolutionsReplayOnTheBoardAndWin) {
    int solved = 0;
    for (int colours : {4, 6, 9}) {
        for (unsigned seed = 0; seed < 5; ++seed) {
            const LevelInput level = Deal(seed + 100, colours, 4, 2);
            SCOPED_TRACE(Describe(level));
            const auto tubes = BuildTubes(level);
            const SolveResult r = Solve(tubes, Limits(100'000));
            if (r.moves.empty()) continue;
            ++solved;

            // The one-ball moves and the folded runs are replayed on separate boards, since the
            // first board is already won when the second replay starts.
            BoardModel oneBall(tubes);
            for (const Move& m : r.ballMoves) ASSERT_TRUE(oneBall.Carry(m.fromTube, m.toTube, 1));
            EXPECT_TRUE(oneBall.IsWon());

            ASSERT_EQ(r.moves, CollapseRepeatedMoves(r.ballMoves));
            ASSERT_EQ(r.ballCounts.size(), r.moves.size());
            // Folding must neither lose nor add a ball. The size_t start value makes the sum the
            // same type as size().
            EXPECT_EQ(std::accumulate(r.ballCounts.begin(), r.ballCounts.end(), size_t{0}), r.ballMoves.size());
            BoardModel runs(tubes);
            for (size_t k = 0; k < r.moves.size(); ++k)
                ASSERT_TRUE(runs.Carry(r.moves[k].fromTube, r.moves[k].toTube, r.ballCounts[k])) << "move " << k;
            EXPECT_TRUE(runs.IsWon());
        }
    }
    // At least 12 of the 3 * 5 = 15 deals must be solved, or the skip above could leave little
    // tested.
    EXPECT_GE(solved, 12);
}

TEST(SolverSearch, StopOnFirstResultKeepsTheFirstSolution) {
    // A level on which the full search improves on its first solution.
    const LevelInput level = Deal(1, 6, 4, 2);
    const auto tubes = BuildTubes(level);
    const SolveResult best = Solve(tubes, Limits(2'000'000));
    const SolveResult first = Solve(tubes, Limits(2'000'000, true));
    // The deal must give more than one result, or the first solution would also be the best and
    // the comparison of lengths below could not hold.
    ASSERT_GT(best.resultCount, 1);
    EXPECT_EQ(first.stopReason, StopReason::FirstResult);
    EXPECT_GT(first.ballMoves.size(), best.ballMoves.size());
    EXPECT_LT(first.tryCount, best.tryCount);

    BoardModel board(tubes);
    for (const Move& m : first.ballMoves) ASSERT_TRUE(board.Carry(m.fromTube, m.toTube, 1));
    EXPECT_TRUE(board.IsWon());
}

TEST(SolverSearch, TryBudgetEndsTheSearchWithTheBestSoFar) {
    const auto tubes = BuildTubes(Deal(2, 12, 4, 2));
    const SolveResult r = Solve(tubes, Limits(50'000));
    EXPECT_EQ(r.stopReason, StopReason::TryLimit);
    // The try that goes over the budget is still counted, so a limit of 50,000 ends at 50,001.
    EXPECT_EQ(r.tryCount, 50'001);
}

TEST(SolverSearch, TimeBudgetEndsTheSearch) {
    // With the try limit at its largest value, the clock is left to end this run.
    SolveSettings s = Limits(std::numeric_limits<int64_t>::max());
    s.solveMaxTimeSeconds = 0.02f;
    const SolveResult r = Solve(BuildTubes(Deal(2, 12, 4, 2)), s);
    // What is found in 0.02 seconds depends on the machine, so only the reason and the elapsed
    // time are checked.
    EXPECT_EQ(r.stopReason, StopReason::TimeLimit);
    EXPECT_GE(r.seconds, 0.02);
}

TEST(SolverSearch, AStopRequestedBeforehandStopsBeforeTheFirstTry) {
    std::stop_source stop;
    stop.request_stop();
    const SolveResult r = Solve(BuildTubes(Deal(2, 6, 4, 2)), Limits(1'000'000), stop.get_token());
    EXPECT_EQ(r.stopReason, StopReason::Cancelled);
    // The stop has to be noticed before a try is counted, not merely at a later periodic check.
    EXPECT_EQ(r.tryCount, 0);
    EXPECT_TRUE(r.moves.empty());
}

TEST(SolverCollapse, DropsOnlyImmediateRepeats) {
    struct Case {
        std::vector<Move> in, out;
        std::vector<int> counts;
    };
    // Only neighbours with the same source and target are merged. The last case folds three moves
    // 3 to 1 and two moves 0 to 1 into two runs with counts 3 and 2, while a repeat after another
    // move, or a move straight back, stays separate.
    const Case cases[] = {
        {{{0, 2}, {0, 2}, {1, 0}}, {{0, 2}, {1, 0}}, {2, 1}},
        {{}, {}, {}},
        {{{0, 2}, {1, 0}, {0, 2}}, {{0, 2}, {1, 0}, {0, 2}}, {1, 1, 1}},
        {{{0, 2}, {2, 0}}, {{0, 2}, {2, 0}}, {1, 1}},
        {{{3, 1}, {3, 1}, {3, 1}, {0, 1}, {0, 1}}, {{3, 1}, {0, 1}}, {3, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> counts;
        EXPECT_EQ(CollapseRepeatedMoves(c.in, &counts), c.out);
        EXPECT_EQ(counts, c.counts);
    }
}
