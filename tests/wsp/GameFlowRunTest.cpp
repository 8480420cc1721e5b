// The whole run as `kelvo play` drives it: the controller scene loads the game
// scene, plays the stored level, and after a win saves the progress and
// starts the next level.
#include "support/TestWorld.h"

#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Kelvo;

namespace {
WSP::WaterSortPuzzle* Board() { return Pool::Get<WSP::WaterSortPuzzle>(); }

void Boot() {
    Pool::ClearAll();
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Scenes::CONTROLLER_SCENE);
}

/// Solves the level on the board and lets the replay play it out.
void WinByReplay(TestWorld& world) {
    WSP::WaterSortPuzzle* board = Board();
    board->StartAutoSolve();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((board->autoSolve.IsRunning() || board->autoSolve.IsWorkerBusy()) && std::chrono::steady_clock::now() < end) {
        world.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    world.StepFrames(1); // the answer comes over on the next frame
    ASSERT_FALSE(board->autoSolve.GetLastResult().moves.empty()) << "solved";
    world.Step(2.0 * board->autoSolve.GetLastResult().moves.size() + 1.0);
}
} // namespace

TEST(FreePlay, AWonLevelIsSavedAndTheNextOneStarts) {
    TestWorld world;
    Boot();
    world.StepFrames(3); // the game scene loads on a later frame
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->currentLevel, 1);
    EXPECT_TRUE(Pool::Get<GamePlayGroup>()->IsInGame());

    WinByReplay(world);
    world.Step(2.0); // the pause between levels
    EXPECT_EQ(Board()->currentLevel, 2);
    EXPECT_TRUE(Pool::Get<GamePlayGroup>()->IsInGame());
    EXPECT_EQ(Pool::Get<PlayerSecret>()->GetLevelModePlayInfo("NORMAL").level, 2);

    // A restarted process on the same data folder continues at level 2.
    world.Restart();
    Boot();
    world.StepFrames(3);
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->currentLevel, 2);
    EXPECT_EQ(Pool::Get<PlayerSecret>()->session, 2);
}
