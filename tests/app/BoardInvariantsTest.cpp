// The monkey's board checks: quiet on boards played by the rules, and each one
// names its rule when a board is broken the way a fault would break it.
#include "BoardInvariants.h"

#include "wsp/BoardFixture.h"

#include "data/GameConfig.h"
#include "scenes/GameScenes.h"
#include "ssp/Screw.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"

#include <functional>

namespace {

using namespace testboard;
using kelvo::cli::CheckBallBoard;
using kelvo::cli::CheckMovingCount;
using kelvo::cli::CheckScrewBoard;
using kelvo::cli::ColourCounts;

class BallInvariants : public BoardTest {};

TEST_F(BallInvariants, HoldThroughLiftsMovesAndUndoAndAreAtRestOnlyWhenSettled) {
    Spawn(Level({{1, 2}, {2, 1, 1}, {2}, {}}));
    const auto dealt = ColourCounts(board->levelData);
    EXPECT_EQ(dealt, (std::map<int, int>{{1, 3}, {2, 3}}));
    EXPECT_FALSE(CheckBallBoard(*board, dealt));
    EXPECT_TRUE(kelvo::cli::IsAtRest(*board));

    Tap(0);
    world.StepFrames(2);
    EXPECT_FALSE(kelvo::cli::IsAtRest(*board)) << "the lift is still flying";
    EXPECT_FALSE(CheckBallBoard(*board, dealt));
    Tap(3);
    world.StepFrames(2);
    EXPECT_FALSE(CheckBallBoard(*board, dealt)) << "mid-move";
    world.Step(1);
    EXPECT_TRUE(kelvo::cli::IsAtRest(*board));
    EXPECT_FALSE(CheckMovingCount(gameplay->countMoving, true));
    board->UndoLastMove();
    world.StepFrames(3);
    EXPECT_FALSE(CheckBallBoard(*board, dealt)) << "mid-undo";
    world.Step(1);
    EXPECT_FALSE(CheckBallBoard(*board, dealt));
    EXPECT_FALSE(CheckMovingCount(gameplay->countMoving, kelvo::cli::IsAtRest(*board)));
}

TEST_F(BallInvariants, EachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Tube*>&)> breakIt;
        const char* invariant;
    };
    const std::vector<Case> cases = {
        {"a slot off by one", [](std::vector<Tube*>& t) { ++t[1]->listBall[0]->indexInTube; },
         "indexInTube consecutive and bottom-aligned"},
        {"a ball in two tubes", [](std::vector<Tube*>& t) { t[3]->listBall.push_back(t[0]->listBall[0]); },
         "every ball in exactly one tube"},
        {"a ball that thinks it is elsewhere", [](std::vector<Tube*>& t) { t[0]->listBall[1]->tube = t[2]; },
         "every ball in exactly one tube"},
        {"a ball lost from its tube",
         [](std::vector<Tube*>& t) { t[2]->listBall.clear(); }, "every ball in exactly one tube"},
        {"a tube over capacity", [](std::vector<Tube*>& t) { t[1]->size = 2; }, "no tube over capacity"},
        {"a recoloured ball", [](std::vector<Tube*>& t) { t[1]->listBall[2]->colorID = 2; },
         "colour counts of the level unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spawn(Level({{1, 2}, {2, 1, 1}, {2}, {}}));
        const auto dealt = ColourCounts(board->levelData);
        c.breakIt(board->listTube);
        auto breach = CheckBallBoard(*board, dealt);
        ASSERT_TRUE(breach);
        EXPECT_EQ(breach->invariant, c.invariant) << breach->detail;
    }
}

TEST(MovingCount, ZeroAtRestAndNeverBelow) {
    EXPECT_FALSE(CheckMovingCount(0, true));
    EXPECT_FALSE(CheckMovingCount(3, false));
    EXPECT_TRUE(CheckMovingCount(1, true));
    EXPECT_TRUE(CheckMovingCount(-1, false));
}

class ScrewInvariants : public ::testing::Test {
protected:
    TestWorld world;
    Kelvo::SSP::ScrewSortPuzzle* board = nullptr;

    void SetUp() override {
        Pool::ClearAll();
        Pool::Set<GameConfig>(GameConfig::Load());
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
        auto* events = engine::SceneObject::Create("EventController");
        events->AddComponent<EventController>();
        world.StepFrames(1);
        EventController::LocateGroup();
        board = Pool::Get<Kelvo::SSP::ScrewSortPuzzle>();
        ASSERT_TRUE(board);
        Pool::Get<WSP::WaterSortPuzzle>()->sceneObject().SetActive(false);
        Pool::Get<GamePlayGroup>()->SetGameState(GameState::InGame);
        board->SpawnLevel(5);
        world.StepFrames(1);
    }
    void Tap(engine::BoxCollider2D* box) {
        engine::Vector3 c = box->bounds().center;
        world.TapWorld(c.x, c.y);
        world.StepFrames(1);
    }
};

TEST_F(ScrewInvariants, HoldThroughASwapOfLiftedScrewsAndNameEachBrokenRule) {
    auto& screws = board->ListScrew();
    ASSERT_GE(screws.size(), 3u);
    EXPECT_FALSE(CheckScrewBoard(*board));
    Tap(screws[0]->boxCollider2D.Get());
    for (int i = 0; i < 20; ++i) {
        world.StepFrames(1);
        EXPECT_FALSE(CheckScrewBoard(*board)) << "lifting, frame " << i;
    }
    Tap(screws[1]->boxCollider2D.Get());
    for (int i = 0; i < 20; ++i) {
        world.StepFrames(1);
        EXPECT_FALSE(CheckScrewBoard(*board)) << "swapping, frame " << i;
    }
    EXPECT_EQ(board->currentScrew.Get(), screws[1]);

    screws[0]->isInHole = false;
    auto two = CheckScrewBoard(*board);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->invariant, "at most one lifted screw");
    screws[0]->isInHole = true;

    screws[2]->hole = screws[0]->hole;
    auto shared = CheckScrewBoard(*board);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->invariant, "every screw in one hole");
}

} // namespace
