#include "SolverTestSupport.h"

#include "wsp/solver/LevelInput.h"
#include "wsp/solver/Tube.h"

#include <gtest/gtest.h>

using namespace Kelvo::WSP::Solver;
using SolverTest::LogCapture;

namespace {
Tube Make(int size, std::vector<int> bottomFirst) { return Tube{0, size, std::move(bottomFirst)}; }
} // namespace

TEST(SolverTube, InfoStringListsBallsBottomFirst) {
    EXPECT_EQ(Make(4, {}).GetInfoString(), "");
    EXPECT_EQ(Make(4, {0, 2, 2, 25}).GetInfoString(), "accz");
}

TEST(SolverTube, QueriesReadTheRightEnd) {
    struct Case {
        std::vector<int> balls;
        int size, top, bot, second, topRun, botRun;
        bool same, solve, shuffle, overHalf, top2;
    };
    const Case cases[] = {
        {{}, 4, 0, 0, -1, 0, 0, true, true, true, false, false},
        {{3}, 4, 3, 3, -1, 1, 1, true, false, false, false, false},
        {{1, 1, 2, 2}, 4, 2, 1, 2, 2, 2, false, false, true, true, true},
        {{5, 5, 5, 5}, 4, 5, 5, 5, 4, 4, true, true, false, true, true},
        {{5, 5, 5, 1}, 4, 1, 5, 5, 1, 3, false, false, false, true, false},
        {{5, 1, 5, 2}, 4, 2, 5, 5, 1, 1, false, false, true, true, false},
        {{7, 7}, 2, 7, 7, 7, 2, 2, true, true, false, true, true},
        {{7, 7, 7}, 4, 7, 7, 7, 3, 3, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Make(c.size, c.balls).GetInfoString() + " in " + std::to_string(c.size));
        const Tube t = Make(c.size, c.balls);
        EXPECT_EQ(t.GetTopColor(), c.top);
        EXPECT_EQ(t.GetBotColor(), c.bot);
        EXPECT_EQ(t.GetSecondColor(), c.second);
        EXPECT_EQ(t.CountTopBall(), c.topRun);
        EXPECT_EQ(t.CountBotBall(), c.botRun);
        EXPECT_EQ(t.IsSameColor(), c.same);
        EXPECT_EQ(t.IsSolve(), c.solve);
        EXPECT_EQ(t.IsShuffle(), c.shuffle);
        EXPECT_EQ(t.IsOverHalfSize(), c.overHalf);
        EXPECT_EQ(t.IsSameColorTop2(), c.top2);
        EXPECT_EQ(t.SlotRemain(), std::max(0, c.size - static_cast<int>(c.balls.size())));
        EXPECT_EQ(t.IsHaveSlot(), static_cast<int>(c.balls.size()) < c.size);
    }
}

TEST(SolverTube, ColourQueries) {
    const Tube t = Make(4, {2, 2, 6});
    EXPECT_TRUE(t.IsContainColor(6));
    EXPECT_FALSE(t.IsContainColor(3));
    EXPECT_FALSE(t.IsSameColor(2));
    EXPECT_TRUE(Make(4, {2, 2}).IsSameColor(2));
    EXPECT_TRUE(Make(4, {}).IsSameColor(9));
    EXPECT_TRUE(Make(4, {9}).IsOnlyOne());
    EXPECT_FALSE(t.IsOnlyOne());
}

TEST(SolverTube, AddPastCapacityLogsAndStillAdds) {
    LogCapture log;
    Tube t = Make(2, {1});
    t.AddBallAtTop(2);
    t.AddBallAtBot(0);
    EXPECT_EQ(t.balls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(log.Count("add ball more than tube size"), 1);
    t.AddBallAtTop(3);
    EXPECT_EQ(log.Count("add ball more than tube size"), 2);
}

TEST(SolverTube, RemoveOnEmptyLogsAndChangesNothing) {
    LogCapture log;
    Tube t = Make(3, {4, 5, 6});
    t.RemoveBallAtTop();
    t.RemoveBallAtBot();
    EXPECT_EQ(t.balls, (std::vector<int>{5}));
    EXPECT_TRUE(log.Errors().empty());
    t.RemoveBallAtTop();
    t.RemoveBallAtTop();
    t.RemoveBallAtBot();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(log.Count("remove ball on empty tube"), 2);
}

TEST(SolverBuildTubes, ReversesBallsAndSizesEveryTube) {
    LevelInput level;
    level.numberTube = 5;
    level.tubes = {{0, {2, 2, 5}}, {3, {1, 1, 1, 1}}, {6, {}}};
    const auto tubes = BuildTubes(level);
    ASSERT_EQ(tubes.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tubes[static_cast<size_t>(i)].index, i);
    EXPECT_EQ(tubes[0].balls, (std::vector<int>{5, 2, 2}));
    // A capacity below the ball count grows to hold them; 0 takes the largest the level shows.
    EXPECT_EQ(tubes[1].size, 4);
    EXPECT_EQ(tubes[0].size, 6);
    EXPECT_EQ(tubes[2].size, 6);
    EXPECT_TRUE(tubes[3].balls.empty());
    EXPECT_EQ(tubes[3].size, 6);
    EXPECT_EQ(tubes[4].size, 6);

    level.defaultTubeSize = 4;
    const auto withDefault = BuildTubes(level);
    EXPECT_EQ(withDefault[0].size, 4);
    EXPECT_EQ(withDefault[2].size, 6);
    EXPECT_EQ(withDefault[4].size, 4);
}

TEST(SolverBuildTubes, TubeListLongerThanNumberTubeWins) {
    LevelInput level;
    level.numberTube = 1;
    level.tubes = {{0, {0}}, {0, {1}}};
    EXPECT_EQ(BuildTubes(level).size(), 2u);
}
