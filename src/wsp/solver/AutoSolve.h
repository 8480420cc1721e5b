#pragma once
// Solves a ball-sort level on a worker thread and hands the solution back on
// the main thread. A development aid: the board starts it by hand and replays
// the moves it is given. The worker touches only its own copy of the level and
// never logs: whatever there is to say is said on the main thread.
#include "wsp/solver/LevelInput.h"
#include "wsp/solver/Move.h"
#include "wsp/solver/Search.h"
#include "wsp/solver/Tube.h"
#include "engine/core/Worker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

namespace Kelvo::WSP::Solver {

/// Every member is called on the main thread.
class AutoSolve {
public:
    float solveMaxTimeSeconds = 120.0f;
    int solveMaxTryCount = 10'000'000;
    bool isStopOnFirstResult = false;

    /// Runs on the main thread, from engine::Dispatcher::Drain, when the latest
    /// solve finishes with a solution (the board replays `moves`). Not called
    /// for a solve that found none ("AutoSolve: found no result" is logged),
    /// that StopSolveLevel ended, or that a later SolveLevel replaced.
    std::function<void(const SolveResult&)> onAutoSolveDone;

    AutoSolve();
    /// Stops a running solve and waits for its worker (std::jthread); a result
    /// still queued for the main thread is dropped.
    ~AutoSolve();
    AutoSolve(const AutoSolve&) = delete;
    AutoSolve& operator=(const AutoSolve&) = delete;

    /// Starts solving `level` with the current settings. Refused, with the error
    /// "Cannot Solve when running another Solve", while a solve runs; returns
    /// whether it started. The level is copied before this returns; the caller's
    /// data is not changed. A result of an earlier solve not yet delivered is
    /// dropped.
    bool SolveLevel(const LevelInput& level);
    /// Ends the running solve; it delivers nothing, and neither does a solve that
    /// finished but whose result has not reached the main thread yet. Returns at
    /// once: the worker notices within a few milliseconds, and the next SolveLevel
    /// waits for it.
    void StopSolveLevel();

    /// A solve was started and has neither finished nor been stopped.
    bool IsRunning() const { return m_IsRunning.load(); }
    /// The worker thread is still at work (also while it winds down after a stop).
    bool IsWorkerBusy() const { return m_WorkerBusy.load(); }
    /// The solver's tubes of the last SolveLevel.
    const std::vector<Tube>& GetTubes() const { return m_Tubes; }
    /// The last result delivered on the main thread, found or not.
    const SolveResult& GetLastResult() const { return m_LastResult; }
    SolveSettings GetSettings() const;

private:
    void StartThreadSolve(std::stop_token stop, std::vector<Tube> tubes, SolveSettings settings,
                          std::weak_ptr<AutoSolve*> alive, int generation);
    void OnSolveFinished(SolveResult result, int generation);

    std::vector<Tube> m_Tubes;
    SolveResult m_LastResult;
    std::atomic<bool> m_IsRunning{false};
    std::atomic<bool> m_WorkerBusy{false};
    int m_Generation = 0;        ///< counts SolveLevel calls; only the latest one delivers
    int m_StoppedGeneration = 0; ///< the last one StopSolveLevel ended
    /// Results posted to the main thread hold it weakly, so one that arrives
    /// after this object is gone is dropped.
    std::shared_ptr<AutoSolve*> m_Alive;
    /// Last, so that it is stopped and joined before the members it uses go.
    engine::WorkerThread m_Thread;
};

} // namespace Kelvo::WSP::Solver
