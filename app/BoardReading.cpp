#include "BoardReading.h"

#include "wsp/Ball.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/SceneObject.h"

namespace kelvo::cli {

std::vector<Kelvo::WSP::Solver::Tube> ReadTubes(const Kelvo::WSP::WaterSortPuzzle& board) {
    std::vector<Kelvo::WSP::Solver::Tube> tubes;
    for (size_t i = 0; i < board.listTube.size(); ++i) {
        const Kelvo::WSP::Tube* t = board.listTube[i];
        Kelvo::WSP::Solver::Tube s;
        s.index = static_cast<int>(i);
        s.size = t->isEnable && t->sceneObject().activeInHierarchy() ? t->MaxBall() : 0;
        for (auto it = t->listBall.rbegin(); it != t->listBall.rend(); ++it) s.balls.push_back((*it)->colorID);
        tubes.push_back(std::move(s));
    }
    return tubes;
}

} // namespace kelvo::cli
