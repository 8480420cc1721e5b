#include "wsp/solver/AutoSolve.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace Kelvo::WSP::Solver {

AutoSolve::AutoSolve() : m_Alive(std::make_shared<AutoSolve*>(this)) {}

AutoSolve::~AutoSolve() {
    // The worker may still post its result; the dispatcher then finds nobody.
    m_Thread.request_stop();
    if (m_Thread.joinable()) m_Thread.join();
    m_Alive.reset();
}

SolveSettings AutoSolve::GetSettings() const {
    SolveSettings settings;
    settings.solveMaxTimeSeconds = solveMaxTimeSeconds;
    settings.solveMaxTryCount = solveMaxTryCount;
    settings.isStopOnFirstResult = isStopOnFirstResult;
    return settings;
}

bool AutoSolve::SolveLevel(const LevelInput& level) {
    if (m_IsRunning) {
        engine::Log::Error("Cannot Solve when running another Solve");
        return false;
    }
    // A stopped worker may still be winding down: replacing the thread stops
    // and joins it before the flags are reused.
    m_Thread = engine::WorkerThread();

    m_IsRunning = true;
    m_Tubes = BuildTubes(level);
    m_WorkerBusy = true;
    m_Thread = engine::WorkerThread([this, tubes = m_Tubes, settings = GetSettings(), alive = std::weak_ptr<AutoSolve*>(m_Alive),
                             generation = ++m_Generation](std::stop_token stop) mutable {
        StartThreadSolve(std::move(stop), std::move(tubes), settings, std::move(alive), generation);
    });
    return true;
}

void AutoSolve::StopSolveLevel() {
    m_IsRunning = false;
    m_Thread.request_stop();
    m_StoppedGeneration = m_Generation;
}

void AutoSolve::StartThreadSolve(std::stop_token stop, std::vector<Tube> tubes, SolveSettings settings,
                                 std::weak_ptr<AutoSolve*> alive, int generation) {
    SolveResult result = Solve(tubes, settings, stop);
    if (!stop.stop_requested()) {
        m_IsRunning = false;
        engine::Dispatcher::Post([alive = std::move(alive), result = std::move(result), generation]() mutable {
            if (auto self = alive.lock()) (*self)->OnSolveFinished(std::move(result), generation);
        });
    }
    m_WorkerBusy = false;
}

void AutoSolve::OnSolveFinished(SolveResult result, int generation) {
    // A stopped or replaced solve delivers nothing: its moves would be replayed
    // on a board that no longer expects them.
    if (generation != m_Generation || generation <= m_StoppedGeneration) return;
    m_LastResult = std::move(result);
    if (m_LastResult.moves.empty()) {
        engine::Log::Error("AutoSolve: found no result");
        return;
    }
    if (onAutoSolveDone) onAutoSolveDone(m_LastResult);
}

} // namespace Kelvo::WSP::Solver
