// The exact solver's plan played on the real board by taps: it wins in exactly
// the number of moves it claims, under the board's own move rule.
#include "BoardFixture.h"

#include "wsp/gen/LevelGenerator.h"
#include "wsp/solver/Exact.h"

using namespace testboard;

// Generates three levels, asks the exact solver for a plan from the board's own solver input, and
// taps the source and then the target tube of each planned move. The multipleMove flag of a case
// sets both how the board carries balls and the unit the solver counts in, so the plan's count can
// be compared with the length of the board's move history.
TEST_F(BoardTest, TheExactPlanWinsByTapsInExactlyItsCount) {
    struct Case {
        bool multipleMove, blind;
        int seed, colours;
    };
    for (const Case c : {Case{true, false, 3, 5}, Case{false, false, 4, 4}, Case{true, true, 5, 5}}) {
        SCOPED_TRACE(std::string(c.multipleMove ? "taps" : "balls") + (c.blind ? ", blind" : ""));
        game->isMultipleMove = c.multipleMove;
        board->SpawnLevel(LevelGenerator::SimpleGenerateValidLevel(c.seed, c.colours, 4), "Level-Test",
                          board->listColorReskinV3, c.blind);
        world.StepFrames(1);
        const auto count = c.multipleMove ? Solver::MoveCount::Taps : Solver::MoveCount::Balls;
        const Solver::ExactResult plan = Solver::SolveExact(Solver::PositionOfLevel(board->SolverInput(), c.blind), count);
        ASSERT_EQ(plan.outcome, Solver::ExactOutcome::Solved);
        ASSERT_GT(plan.count, 0);

        const int winsBefore = wins();
        for (size_t k = 0; k < plan.moves.size(); ++k) {
            // The win counter must hold still before each move, so a plan that runs on past the
            // win fails here.
            EXPECT_EQ(wins(), winsBefore) << "won before move " << k;
            const std::vector<int> from = Colors(plan.moves[k].fromTube);
            TapAndSettle(plan.moves[k].fromTube);
            TapAndSettle(plan.moves[k].toTube);
            // What is left plus what was carried must give the old size: 4 balls before and a
            // planned carry of 2 must leave 2.
            ASSERT_EQ(Colors(plan.moves[k].fromTube).size() + static_cast<size_t>(plan.ballCounts[k]), from.size())
                << "move " << k << " carries what the plan says";
        }
        EXPECT_EQ(wins(), winsBefore + 1);
        EXPECT_EQ(board->moveHistory.listMove.size(), static_cast<size_t>(plan.count));
    }
}
