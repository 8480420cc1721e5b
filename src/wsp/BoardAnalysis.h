#pragma once
// The exact solver's questions about the ball-sort board, asked off the main
// thread: par at level start, the hint, and whether the board is lost. The
// board is copied on the main thread; the worker sees only the copy; the
// answer comes back on the main thread through the engine's dispatcher, and
// only when it still belongs to the latest question of its kind. Destroying
// the analysis (or Forget) drops every answer still on its way.
#include "wsp/ShuffleDeal.h"
#include "wsp/gen/RandomPro.h"
#include "wsp/solver/Exact.h"
#include "wsp/solver/Hint.h"
#include "engine/core/Worker.h"

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Kelvo::WSP {

class WaterSortPuzzle;
class Tube;

/// The board as the solver sees it: enabled tubes only, in board order.
struct BoardSnapshot {
    Solver::ExactPosition position;
    /// The board tube behind each position tube.
    std::vector<Tube*> tubes;
    Solver::MoveCount count = Solver::MoveCount::Taps;
    /// The solver's rule is the game's: false with the any-colour rule on, or no board.
    bool valid = false;
};

/// Reads the board now, with the balls' true colours and what is hidden.
BoardSnapshot SnapshotBoard(const WaterSortPuzzle& board);

class BoardAnalysis {
public:
    enum Kind { Par, Hint, DeadEnd, Shuffle, KIND_COUNT };

    BoardAnalysis();
    /// Stops every worker and waits for them.
    ~BoardAnalysis();
    BoardAnalysis(const BoardAnalysis&) = delete;
    BoardAnalysis& operator=(const BoardAnalysis&) = delete;

    /// Solves the position; `done` runs on the main thread unless a later
    /// question of the same kind or Forget came first.
    void AskExact(Kind kind, Solver::ExactPosition position, Solver::MoveCount count, Solver::ExactBudget budget,
                  std::function<void(const Solver::ExactResult&)> done);
    void AskHint(Solver::ExactPosition position, Solver::MoveCount count, Solver::HintLimits limits,
                 std::function<void(const Solver::HintResult&)> done);
    /// Deals the shuffle booster's board and proves it winnable (DealWinnableShuffle).
    void AskShuffle(Solver::ExactPosition position, Solver::MoveCount count, RandomPro random, ShuffleLimits limits,
                    std::function<void(const ShuffleResult&)> done);
    /// Drops the pending answers of one kind (stopping their work).
    void Forget(Kind kind);
    /// Drops every pending answer: a new level.
    void ForgetAll();
    bool IsPending(Kind kind) const;

private:
    struct Shared;
    /// `work` runs on the worker and holds plain data only; `deliver` stays on
    /// the main thread (it holds the caller's handles, which are not the worker's to drop).
    void Start(Kind kind, std::function<std::any(std::stop_token)> work, std::function<void(const std::any&)> deliver);
    /// Joins the workers that have finished; never waits on a running one.
    void Reap();

    std::shared_ptr<Shared> m_Shared;
    struct Worker {
        engine::WorkerThread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> m_Workers;
};

} // namespace Kelvo::WSP
