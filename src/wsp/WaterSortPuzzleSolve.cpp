// The board's side of the auto solver: what it is given and how its answer is
// played back, through the same taps a player makes.
#include "wsp/WaterSortPuzzle.h"

#include "wsp/Tube.h"

#include "engine/core/Log.h"

namespace Kelvo::WSP {

void WaterSortPuzzle::Awake() {
    if (engine::Camera* cam = MainCamera()) m_AuthoredCameraSize = cam->orthographicSize;
    autoSolve.onAutoSolveDone = [this](const Solver::SolveResult& result) { OnAutoSolveDone(result.moves); };
}

Solver::LevelInput WaterSortPuzzle::SolverInput() const {
    Solver::LevelInput input;
    input.numberTube = levelData.numberTube;
    for (const TubeData& t : levelData.tubes) input.tubes.push_back({t.tubeSize, t.liquids});
    if (tubeTemplate)
        if (Tube* tpl = tubeTemplate->GetComponent<Tube>()) input.defaultTubeSize = tpl->MaxSize();
    return input;
}

void WaterSortPuzzle::StartAutoSolve() { autoSolve.SolveLevel(SolverInput()); }

void WaterSortPuzzle::StopAutoSolve() { autoSolve.StopSolveLevel(); }

void WaterSortPuzzle::OnAutoSolveDone(const std::vector<Solver::Move>& listMove) {
    if (!isActiveAndEnabled()) return;
    StartRoutine(ReplaySolution(listMove));
}

void WaterSortPuzzle::StopSolveResult() { StopAllRoutines(); }

engine::Routine WaterSortPuzzle::ReplaySolution(std::vector<Solver::Move> moves) {
    auto tap = [this](int index) {
        if (index < 0 || index >= static_cast<int>(listTube.size())) {
            engine::Log::Errorf("AutoSolve: the solution names tube {} of {}", index, listTube.size());
            return false;
        }
        OnTubeTapped(*listTube[index]);
        return true;
    };
    for (const Solver::Move& m : moves) {
        if (!tap(m.fromTube)) co_return;
        co_await engine::Wait::Seconds(1.f);
        if (!tap(m.toTube)) co_return;
        co_await engine::Wait::Seconds(1.f);
    }
}

} // namespace Kelvo::WSP
