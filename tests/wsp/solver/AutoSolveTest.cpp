/*
 * Follows a background solve from start to delivery. SolveLevel starts a worker, WaitForWorker
 * polls until it ends, and Dispatcher::Drain then runs the queued delivery on the test's own
 * thread, where the callback counts it. The order start, wait, drain matters: until the drain a
 * finished result is only pending, and some tests stop, replace or destroy the solver in that gap.
 */
#include "SolverTestSupport.h"

#include "engine/core/Dispatcher.h"
#include "wsp/solver/AutoSolve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <thread>

using namespace Kelvo::WSP::Solver;
using SolverTest::Deal;
using SolverTest::LogCapture;

namespace {

const char* const REFUSED = "Cannot Solve when running another Solve";
const char* const NO_RESULT = "AutoSolve: found no result";

// A hang guard, not a speed check: the worker must end, however long it takes.
void WaitForWorker(const AutoSolve& solver) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (solver.IsWorkerBusy()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "worker never ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Too large to finish: runs until it is stopped.
LevelInput EndlessLevel() { return Deal(5, 12, 4, 2); }

class AutoSolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears callbacks left in the shared queue, so that none of them runs inside this test.
        engine::Dispatcher::Drain();
        solver = std::make_unique<AutoSolve>();
        solver->onAutoSolveDone = [this](const SolveResult& r) {
            ++deliveries;
            delivered = r;
        };
    }
    void TearDown() override {
        // The solver goes first, so a delivery still queued finds it gone. The callback writes to
        // fixture members, which are still alive here.
        solver.reset();
        engine::Dispatcher::Drain();
    }
    // Puts both limits far beyond a test's length, so that a stop is what ends the search.
    void MakeEndless() {
        solver->solveMaxTryCount = INT_MAX;
        solver->solveMaxTimeSeconds = 3600.0f;
    }

    LogCapture log;
    std::unique_ptr<AutoSolve> solver;
    int deliveries = 0;
    SolveResult delivered;
};

} // namespace

TEST_F(AutoSolveTest, DeliversTheSynchronousSolutionOnTheMainThread) {
    const LevelInput level = Deal(7, 6, 4, 2);
    solver->solveMaxTryCount = 30'000;
    ASSERT_TRUE(solver->SolveLevel(level));
    EXPECT_EQ(solver->GetTubes().size(), 8u);
    WaitForWorker(*solver);
    EXPECT_FALSE(solver->IsRunning());
    EXPECT_EQ(deliveries, 0) << "the result must wait for the main thread's drain";

    engine::Dispatcher::Drain();
    ASSERT_EQ(deliveries, 1);
    // Solving again must give the same tryCount too, so both runs have to end on tries or
    // exhaustion, not on the clock.
    const SolveResult expected = Solve(level, solver->GetSettings());
    ASSERT_FALSE(expected.moves.empty());
    EXPECT_EQ(delivered.moves, expected.moves);
    EXPECT_EQ(delivered.ballCounts, expected.ballCounts);
    EXPECT_EQ(delivered.tryCount, expected.tryCount);
    EXPECT_EQ(solver->GetLastResult().moves, expected.moves);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AutoSolveTest, AlreadySolvedLevelReportsNoResult) {
    LevelInput level;
    level.numberTube = 3;
    level.tubes = {{0, {2, 2, 2, 2}}, {0, {0, 0, 0, 0}}};
    ASSERT_TRUE(solver->SolveLevel(level));
    WaitForWorker(*solver);
    engine::Dispatcher::Drain();
    EXPECT_EQ(deliveries, 0);
    // A won board has no moves to hand over, so the run ends in the log and not in the callback.
    EXPECT_EQ(log.Count(NO_RESULT), 1);
}

TEST_F(AutoSolveTest, SecondSolveIsRefusedWhileOneRuns) {
    MakeEndless();
    ASSERT_TRUE(solver->SolveLevel(EndlessLevel()));
    EXPECT_FALSE(solver->SolveLevel(Deal(1, 3, 4, 2)));
    EXPECT_EQ(log.Count(REFUSED), 1);
    EXPECT_TRUE(solver->IsRunning());
    EXPECT_TRUE(solver->IsWorkerBusy());
    // The running deal has 12 + 2 = 14 tubes; the refused one would have 3 + 2 = 5.
    EXPECT_EQ(solver->GetTubes().size(), 14u) << "the refused level must not replace the running one";
}

TEST_F(AutoSolveTest, StoppingARunningSolveEndsItWithoutAResult) {
    MakeEndless();
    ASSERT_TRUE(solver->SolveLevel(EndlessLevel()));
    // Gives the worker time to get into the search, so the stop meets it at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    solver->StopSolveLevel();
    // IsRunning drops at once, while the worker may still be winding down; hence the separate
    // wait.
    EXPECT_FALSE(solver->IsRunning());
    WaitForWorker(*solver);
    engine::Dispatcher::Drain();
    EXPECT_EQ(deliveries, 0);
    EXPECT_TRUE(log.Errors().empty());

    // The solver is free again and the next solve delivers.
    solver->solveMaxTryCount = 20'000;
    // The time limit is still an hour here, so the lowered try count is what bounds this run.
    ASSERT_TRUE(solver->SolveLevel(Deal(3, 4, 4, 2)));
    WaitForWorker(*solver);
    engine::Dispatcher::Drain();
    EXPECT_EQ(deliveries, 1);
}

TEST_F(AutoSolveTest, StopRightAfterStartLeavesNothingBehind) {
    MakeEndless();
    for (int i = 0; i < 20; ++i) {
        // Each start must be accepted although the worker stopped a moment ago may not have ended.
        ASSERT_TRUE(solver->SolveLevel(EndlessLevel()));
        solver->StopSolveLevel();
    }
    WaitForWorker(*solver);
    engine::Dispatcher::Drain();
    EXPECT_EQ(deliveries, 0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AutoSolveTest, StopDropsAFinishedResultNotYetDelivered) {
    ASSERT_TRUE(solver->SolveLevel(Deal(3, 4, 4, 2)));
    WaitForWorker(*solver);
    // Shows the result is already queued, so the stop is what keeps it from the callback.
    ASSERT_GE(engine::Dispatcher::Pending(), 1u);
    solver->StopSolveLevel();
    engine::Dispatcher::Drain();
    EXPECT_EQ(deliveries, 0);
    EXPECT_EQ(log.Count(NO_RESULT), 0);
}

TEST_F(AutoSolveTest, ANewerSolveReplacesAnUndeliveredResult) {
    solver->solveMaxTryCount = 20'000;
    ASSERT_TRUE(solver->SolveLevel(Deal(3, 4, 4, 2)));
    WaitForWorker(*solver);
    const LevelInput newer = Deal(4, 5, 4, 2);
    ASSERT_TRUE(solver->SolveLevel(newer));
    WaitForWorker(*solver);
    engine::Dispatcher::Drain();
    ASSERT_EQ(deliveries, 1);
    EXPECT_EQ(delivered.moves, Solve(newer, solver->GetSettings()).moves);
}

TEST_F(AutoSolveTest, DestroyingWhileRunningStopsAndJoinsTheWorker) {
    MakeEndless();
    ASSERT_TRUE(solver->SolveLevel(EndlessLevel()));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The search has an hour to run, so a destructor that waited without stopping it would hang
    // here.
    solver.reset();
    engine::Dispatcher::Drain();
    EXPECT_EQ(deliveries, 0);
}

TEST_F(AutoSolveTest, ResultArrivingAfterDestructionIsDropped) {
    ASSERT_TRUE(solver->SolveLevel(Deal(3, 4, 4, 2)));
    WaitForWorker(*solver);
    ASSERT_GE(engine::Dispatcher::Pending(), 1u);
    solver.reset();
    engine::Dispatcher::Drain();
    EXPECT_EQ(deliveries, 0);
}

TEST_F(AutoSolveTest, TimeLimitEndsTheWorkerWithTheBestSoFar) {
    solver->solveMaxTryCount = INT_MAX;
    solver->solveMaxTimeSeconds = 0.05f;
    ASSERT_TRUE(solver->SolveLevel(EndlessLevel()));
    WaitForWorker(*solver);
    engine::Dispatcher::Drain();
    EXPECT_EQ(solver->GetLastResult().stopReason, StopReason::TimeLimit);
    // Whether 0.05 seconds yields a solution depends on the machine. One delivery or one log line
    // is right; both or neither is not.
    EXPECT_EQ(deliveries + log.Count(NO_RESULT), 1);
}
