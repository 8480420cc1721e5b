/*
 * Merges runs of equal consecutive moves in one pass, optionally counting each run.
 */
#include "wsp/solver/Move.h"

#include <cstddef>

namespace Kelvo::WSP::Solver {

std::vector<Move> CollapseRepeatedMoves(const std::vector<Move>& moves, std::vector<int>* ballCounts) {
    std::vector<Move> result;
    if (ballCounts) ballCounts->clear();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Only neighbours merge: A, A, B, A gives A, B, A with counts 2, 1, 1.
        if (i > 0 && moves[i] == moves[i - 1]) {
            if (ballCounts) ++ballCounts->back();
            continue;
        }
        result.push_back(moves[i]);
        if (ballCounts) ballCounts->push_back(1);
    }
    return result;
}

} // namespace Kelvo::WSP::Solver
