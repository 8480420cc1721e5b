// The rules of tubes and balls, on a real board spawned from data.
#include "BoardFixture.h"

using namespace testboard;

// Spawns small boards from literal colour lists and checks how tubes hold balls, when a tube is
// complete, which balls a move carries and when hidden ones show. The lists run from the top ball
// down, so entry 0 is the ball that leaves first. Most tests that need hidden balls mark them with
// SetBlindMode after the spawn, since a new spawn builds the board afresh.
TEST_F(BoardTest, NumberTubeBeyondTheDataBuildsEmptyTubesOfDefaultCapacity) {
    Spawn(Level({{0, 0}, {1}, {0, 1}, {}}, 6));
    ASSERT_EQ(board->listTube.size(), 6u);
    EXPECT_TRUE(T(4)->IsEmpty());
    EXPECT_TRUE(T(5)->IsEmpty());
    EXPECT_EQ(T(5)->size, 4);
    EXPECT_EQ(T(5)->MaxSize(), 4);
    EXPECT_EQ(board->listBall.size(), 5u);
}

TEST_F(BoardTest, BallsTakeBottomAlignedSlotsTopFirst) {
    Spawn(Level({{2, 2, 5}}));
    ASSERT_EQ(T(0)->listBall.size(), 3u);
    EXPECT_EQ(T(0)->listBall[0]->colorID, 2);
    // Slots count from the top of four anchors, so three balls start at 4 - 3 = 1 and slot 0 stays
    // free.
    EXPECT_EQ(T(0)->listBall[0]->indexInTube, 1);
    EXPECT_EQ(T(0)->listBall[1]->indexInTube, 2);
    EXPECT_EQ(T(0)->listBall[2]->colorID, 5);
    EXPECT_EQ(T(0)->listBall[2]->indexInTube, 3);
    EXPECT_EQ(T(0)->listBall[0]->sceneObject().name, "Ball-0");
    EXPECT_EQ(T(0)->sceneObject().name, "Tube-0");
}

TEST_F(BoardTest, CompletionNeedsFullTemplateCapacityAndTheWholeColour) {
    LevelData d = Level({{3, 3, 3}, {3, 3, 3, 3}, {4, 4, 4, 4}, {4}});
    // Three balls now fill this tube, yet it stays below the four anchors that completion asks
    // for.
    d.tubes[0].tubeSize = 3;
    Spawn(d);
    EXPECT_EQ(T(0)->size, 3);
    EXPECT_TRUE(T(0)->IsFull());
    EXPECT_FALSE(T(0)->IsCompleteFull()) << "a reduced tube is never complete";
    EXPECT_FALSE(T(1)->IsCompleteFull()) << "colour 3 is also in tube 0";
    EXPECT_FALSE(T(2)->IsCompleteFull()) << "one ball of colour 4 is elsewhere";
}

TEST_F(BoardTest, ShuffleEligibilityMarksIsolatedVisibleBalls) {
    Spawn(Level({{7, 7, 3, 9}, {7, 7, 7}}));
    T(1)->listBall[1]->SetBlindMode();
    // Called after the ball is hidden, because the flags depend on which neighbours are visible at
    // that moment.
    T(0)->CheckBallMatchColor();
    T(1)->CheckBallMatchColor();
    auto flags = [&](int t) {
        std::vector<bool> v;
        for (Ball* b : T(t)->listBall) v.push_back(b->isShuffle);
        return v;
    };
    // The two 7s touch and stay unmarked; 3 and 9 have no equal neighbour.
    EXPECT_EQ(flags(0), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(flags(1), (std::vector<bool>{true, false, true})) << "a hidden neighbour does not count";
}

TEST_F(BoardTest, CarriedRunFollowsTheMultipleMoveFlagAndStopsAtHiddenBalls) {
    struct Case {
        const char* name;
        bool multiple;
        bool hideSecond;
        std::vector<int> expectFrom, expectTo;
    };
    // The target has two free slots, so of three matching balls two go over and {1, 4} stays
    // behind. Hiding the second ball cuts the run to one even with multiple move on.
    const Case cases[] = {
        {"multiple move carries what fits", true, false, {1, 4}, {1, 1, 1, 2}},
        {"single move carries one", false, false, {1, 1, 4}, {1, 1, 2}},
        {"hidden ball ends the run", true, true, {1, 1, 4}, {1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->isMultipleMove = c.multiple;
        Spawn(Level({{1, 1, 1, 4}, {1, 2}}));
        if (c.hideSecond) T(0)->listBall[1]->SetBlindMode();
        TapAndSettle(0);
        TapAndSettle(1);
        EXPECT_EQ(Colors(0), c.expectFrom);
        EXPECT_EQ(Colors(1), c.expectTo);
        EXPECT_TRUE(board->isCanMove);
    }
}

TEST_F(BoardTest, ABallRevealsWhenItBecomesTheTop) {
    Spawn(Level({{1, 2, 2}, {}}));
    T(0)->listBall[1]->SetBlindMode();
    T(0)->listBall[2]->SetBlindMode();
    TapAndSettle(0);
    TapAndSettle(1);
    // Index 0 is now the ball that was second. The one below has the same colour but stays hidden,
    // as only the new top is revealed.
    EXPECT_FALSE(T(0)->listBall[0]->isShowBlind);
    EXPECT_TRUE(T(0)->listBall[1]->isShowBlind);
}

TEST_F(BoardTest, LevelsFiveEightElevenSpawnBlind) {
    // Every level number gets the same data, so only the number can decide whether the board is
    // blind.
    board->levelSource = [](int) { return Level({{0, 1}, {1, 0}, {}}); };
    for (auto [level, blind] : {std::pair{5, true}, {8, true}, {9, false}, {11, true}, {4, false}}) {
        SCOPED_TRACE(level);
        board->SpawnLevel(level);
        EXPECT_EQ(board->isBlindMode, blind);
        EXPECT_FALSE(T(0)->listBall[0]->isShowBlind) << "the top ball is never hidden";
        EXPECT_EQ(T(0)->listBall[1]->isShowBlind, blind);
        EXPECT_EQ(board->m_LevelObject->name, "Level-" + std::to_string(level));
    }
}
