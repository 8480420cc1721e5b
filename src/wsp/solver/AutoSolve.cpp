#include "wsp/solver/AutoSolve.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace Kelvo::WSP::Solver {

AutoSolve::AutoSolve() : m_Alive(std::make_shared<AutoSolve*>(this)) {}

AutoSolve::~AutoSolve() {
    m_StopRequested = true;
    JoinWorker();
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
    // A stopped worker may still be winding down; it must be gone before the
    // flags are reused.
    m_StopRequested = true;
    JoinWorker();
    m_StopRequested = false;

    m_IsRunning = true;
    m_Tubes = BuildTubes(level);
    m_WorkerBusy = true;
    m_Thread = std::thread(&AutoSolve::StartThreadSolve, this, m_Tubes, GetSettings(),
                           std::weak_ptr<AutoSolve*>(m_Alive), ++m_Generation);
    return true;
}

void AutoSolve::StopSolveLevel() {
    m_IsRunning = false;
    m_StopRequested = true;
    m_StoppedGeneration = m_Generation;
}

void AutoSolve::StartThreadSolve(std::vector<Tube> tubes, SolveSettings settings, std::weak_ptr<AutoSolve*> alive,
                                 int generation) {
    SolveResult result = Solve(tubes, settings, &m_StopRequested);
    if (!m_StopRequested) {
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

void AutoSolve::JoinWorker() {
    if (m_Thread.joinable()) m_Thread.join();
}

} // namespace Kelvo::WSP::Solver
