// Switching between the two puzzles while a piece of the one put away is still
// moving (found by the monkey: a level won, the next one a boss level, a ball
// still flying): the moving count both boards share ends at zero once the new
// board is at rest, and never goes below it.
#include "support/TestWorld.h"

#include "core/EventController.h"
#include "core/Pool.h"
#include "data/GameConfig.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "ssp/Screw.h"
#include "ssp/ScrewSortPuzzle.h"
#include "wsp/Ball.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

class BoardSwitch : public ::testing::Test {
protected:
    TestWorld world;
    GamePlayGroup* gameplay = nullptr;

    void SetUp() override {
        Pool::ClearAll();
        Pool::Set<GameConfig>(GameConfig::Load());
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
        engine::SceneObject::Create("EventController")->AddComponent<EventController>();
        world.StepFrames(1);
        EventController::LocateGroup();
        gameplay = Pool::Get<GamePlayGroup>();
        ASSERT_TRUE(gameplay && Pool::Get<WSP::WaterSortPuzzle>() && Pool::Get<SSP::ScrewSortPuzzle>());
        gameplay->SetGameState(GameState::InGame);
    }
    void Tap(engine::BoxCollider2D* box) {
        engine::Vector3 c = box->bounds().center;
        world.TapWorld(c.x, c.y);
    }
    /// The count after the new board has settled, with the least it read on the way.
    std::pair<int, int> SettledCount() {
        int least = gameplay->countMoving;
        for (int i = 0; i < 90; ++i) {
            world.StepFrames(1);
            least = std::min(least, gameplay->countMoving);
        }
        return {gameplay->countMoving, least};
    }
};

TEST_F(BoardSwitch, ABallStillFlyingWhenAScrewLevelStartsLeavesTheCountAtZero) {
    gameplay->SetNewLevel(false, 2);
    world.StepFrames(1);
    WSP::WaterSortPuzzle* balls = Pool::Get<WSP::WaterSortPuzzle>();
    WSP::Tube* from = nullptr;
    for (WSP::Tube* t : balls->listTube)
        if (!t->IsEmpty() && !from) from = t;
    ASSERT_TRUE(from);
    Tap(from->tubeHitBox.Get());
    world.StepFrames(3);
    ASSERT_GT(gameplay->countMoving, 0) << "the ball is on its way up";

    gameplay->SetNewLevel(true, 5);
    auto [settled, least] = SettledCount();
    EXPECT_EQ(settled, 0);
    EXPECT_EQ(least, 0);
}

TEST_F(BoardSwitch, AScrewStillMovingWhenABallLevelStartsLeavesTheCountAtZero) {
    gameplay->SetNewLevel(true, 5);
    world.StepFrames(1);
    SSP::ScrewSortPuzzle* screws = Pool::Get<SSP::ScrewSortPuzzle>();
    SSP::Screw* loose = nullptr;
    for (SSP::Screw* s : screws->ListScrew())
        if (!s->IsFitHole() && !loose) loose = s;
    ASSERT_TRUE(loose);
    Tap(loose->boxCollider2D.Get());
    world.StepFrames(3);
    ASSERT_GT(gameplay->countMoving, 0) << "the screw is on its way up";

    gameplay->SetNewLevel(false, 2);
    auto [settled, least] = SettledCount();
    EXPECT_EQ(settled, 0);
    EXPECT_EQ(least, 0);
}

} // namespace
