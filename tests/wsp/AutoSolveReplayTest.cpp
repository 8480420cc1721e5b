// The solver on the real board: it works on its own copy on a worker thread,
// and its answer, replayed by taps once a second, wins the level.
#include "BoardFixture.h"

#include "wsp/LevelCatalogue.h"
#include "wsp/gen/LevelGenerator.h"

using namespace testboard;

#include <chrono>
#include <thread>

namespace {
/// Frames of virtual time until `done`, for at most `seconds` of it.
bool WaitFor(TestWorld& world, const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) world.StepFrames(1);
    return done();
}

/// The worker runs in real time: wait for it, then let the frame loop hand its
/// answer over.
bool WaitForSolve(TestWorld& world, Solver::AutoSolve& solve) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((solve.IsRunning() || solve.IsWorkerBusy()) && std::chrono::steady_clock::now() < end) {
        world.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    world.StepFrames(1);
    return !solve.IsRunning();
}
} // namespace

TEST_F(BoardTest, TheSolversReplayWinsGeneratedLevelsByTaps) {
    game->isMultipleMove = true; // a tap carries the whole run, as shipped
    for (int seed : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Spawn(LevelGenerator::SimpleGenerateValidLevel(seed, 5, 4));
        int winsBefore = wins();
        board->StartAutoSolve();
        EXPECT_TRUE(board->autoSolve.IsRunning());
        ASSERT_TRUE(WaitForSolve(world, board->autoSolve)) << "the solve ends";
        ASSERT_FALSE(board->autoSolve.GetLastResult().moves.empty());
        size_t taps = board->autoSolve.GetLastResult().moves.size() * 2;
        ASSERT_TRUE(WaitFor(world, [&] { return wins() > winsBefore; }, static_cast<double>(taps) + 5))
            << "the replay wins";
        EXPECT_EQ(wins(), winsBefore + 1);
        for (Tube* t : board->listTube) EXPECT_TRUE(t->IsCompleteFullOrEmpty());
    }
}

TEST_F(BoardTest, ASecondSolveIsRefusedAndAStoppedSolveDeliversNothing) {
    Spawn(LevelGenerator::SimpleGenerateValidLevel(11, 12, 4));
    board->autoSolve.solveMaxTimeSeconds = 60;
    board->StartAutoSolve();
    ASSERT_TRUE(board->autoSolve.IsRunning());
    EXPECT_FALSE(board->autoSolve.SolveLevel(board->SolverInput())) << "Cannot Solve when running another Solve";
    board->StopAutoSolve();
    EXPECT_FALSE(board->autoSolve.IsRunning());
    world.Step(0.5);
    EXPECT_EQ(board->currentBall, nullptr) << "no replay started";
    EXPECT_EQ(board->moveHistory.listMove.size(), 0u);
}

TEST_F(BoardTest, StoppingTheReplayLeavesTheBoardWhereItIs) {
    game->isMultipleMove = true;
    Spawn(LevelGenerator::SimpleGenerateValidLevel(2, 5, 4));
    board->StartAutoSolve();
    ASSERT_TRUE(WaitForSolve(world, board->autoSolve));
    world.Step(2.5); // one move and a half
    board->StopSolveResult();
    size_t moves = board->moveHistory.listMove.size();
    world.Step(5);
    EXPECT_EQ(board->moveHistory.listMove.size(), moves);
    EXPECT_EQ(wins(), 0);
}

// The search may split a run of equal balls between two targets, or carry balls
// that lie hidden on the board, where one tap carries a whole visible run:
// shipped levels 62 (blind) and 108 lost their way so. The replay carries what
// the search carried and wins.
TEST_F(BoardTest, TheReplayWinsShippedLevelsWhoseSolutionsSplitRuns) {
    game->isMultipleMove = true;
    const LevelCatalogue catalogue = LevelCatalogue::LoadShipped();
    for (int level : {62, 108}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const CatalogueLevel l = catalogue.GetLevel(level);
        board->SpawnLevel(l.levelData, "Level-" + std::to_string(level), board->listColorReskinV3, l.isBlindMode);
        world.StepFrames(1);
        const int winsBefore = wins();
        board->StartAutoSolve();
        ASSERT_TRUE(WaitForSolve(world, board->autoSolve));
        const Solver::SolveResult& r = board->autoSolve.GetLastResult();
        ASSERT_FALSE(r.moves.empty());
        size_t taps = 0;
        for (int n : r.ballCounts) taps += 2 * static_cast<size_t>(n);
        ASSERT_TRUE(WaitFor(world, [&] { return wins() > winsBefore; }, static_cast<double>(taps) + 5))
            << "the replay wins";
        for (Tube* t : board->listTube) EXPECT_TRUE(t->IsCompleteFullOrEmpty());
    }
}
