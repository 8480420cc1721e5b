// The board's side of the auto solver: what it is given and how its answer is
// played back, through the same taps a player makes.
#include "wsp/WaterSortPuzzle.h"

#include "wsp/Ball.h"
#include "wsp/Tube.h"

#include "data/Game.h"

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
    // The counts of the search that made these moves, when they are its moves.
    const Solver::SolveResult& last = autoSolve.GetLastResult();
    StartRoutine(ReplaySolution(listMove, last.moves == listMove ? last.ballCounts : std::vector<int>{}));
}

void WaterSortPuzzle::StopSolveResult() { StopAllRoutines(); }

// A tap carries the whole run its target has room for (with multiple move on)
// but stops at a hidden ball, while the search moves one ball at a time and
// may split a run between two targets. So each move is tapped until it has
// carried what the search carried, and a tap that would carry more than is
// left goes as a one-ball move: the replay never drifts off the plan.
engine::Routine WaterSortPuzzle::ReplaySolution(std::vector<Solver::Move> moves, std::vector<int> ballCounts) {
    auto valid = [this](int index) {
        if (index >= 0 && index < static_cast<int>(listTube.size())) return true;
        engine::Log::Errorf("AutoSolve: the solution names tube {} of {}", index, listTube.size());
        return false;
    };
    for (size_t k = 0; k < moves.size(); ++k) {
        const Solver::Move m = moves[k];
        if (!valid(m.fromTube) || !valid(m.toTube)) co_return;
        // Without the search's count, one tap pair per move.
        const bool counted = k < ballCounts.size();
        int left = counted ? ballCounts[k] : 1;
        while (left > 0) {
            Tube* from = listTube[static_cast<size_t>(m.fromTube)];
            OnTubeTapped(*from);
            co_await engine::Wait::Seconds(1.f);
            if (m.fromTube >= static_cast<int>(listTube.size()) || m.toTube >= static_cast<int>(listTube.size()))
                co_return;
            from = listTube[static_cast<size_t>(m.fromTube)];
            Tube* to = listTube[static_cast<size_t>(m.toTube)];
            const size_t before = to->listBall.size();
            auto game = Game();
            const int allowance = game && game->isMultipleMove ? to->FreeSlotCount() : 1;
            const bool tooMany = counted && currentBall && currentBall->tube == from &&
                                 from->CountCarried(currentBall, allowance) > left;
            if (tooMany && game) {
                // A one-ball move for this tap only: the flag is read while the tap is handled.
                const bool multiple = game->isMultipleMove;
                game->isMultipleMove = false;
                OnTubeTapped(*to);
                game->isMultipleMove = multiple;
            } else {
                OnTubeTapped(*to);
            }
            co_await engine::Wait::Seconds(1.f);
            if (!counted) break;
            // Tubes are read by position again: a wait may outlive the objects.
            if (m.toTube >= static_cast<int>(listTube.size())) co_return;
            to = listTube[static_cast<size_t>(m.toTube)];
            const int carried = static_cast<int>(to->listBall.size()) - static_cast<int>(before);
            if (carried <= 0 || carried > left) {
                engine::Log::Errorf("AutoSolve: the replay of move {} ({} to {}) carried {} balls of {}; it stops",
                                    k, m.fromTube, m.toTube, carried, left);
                co_return;
            }
            left -= carried;
        }
    }
}

} // namespace Kelvo::WSP
