#pragma once
// The ball-sort board as the planners of autoplay and the monkey see it: one
// entry per tube, balls from the bottom, a hidden or put-away tube of size 0.
#include "wsp/solver/Search.h"

#include <vector>

namespace Kelvo::WSP {
class WaterSortPuzzle;
}

namespace kelvo::cli {

std::vector<Kelvo::WSP::Solver::Tube> ReadTubes(const Kelvo::WSP::WaterSortPuzzle& board);

} // namespace kelvo::cli
