#pragma once
// What the solver is given: the level as the board spawned it, in the level
// format's own terms, so the board can pass its level data across field by field.
#include "wsp/solver/Tube.h"

#include <vector>

namespace Kelvo::WSP::Solver {

struct TubeInput {
    /// Capacity; 0 (or less) means the default capacity, see LevelInput.
    int tubeSize = 0;
    /// Colour ids, index 0 = the top ball.
    std::vector<int> liquids;
};

struct LevelInput {
    /// Tubes on the board; positions past `tubes` are empty tubes of the default capacity.
    int numberTube = 0;
    std::vector<TubeInput> tubes;
    /// The board's template capacity. When 0 the largest capacity the level
    /// shows (a tube's tubeSize or ball count) stands in for it.
    int defaultTubeSize = 0;
};

/// The solver's tubes for a level: max(numberTube, tubes.size()) entries in
/// board order, each at least as large as the balls it holds.
std::vector<Tube> BuildTubes(const LevelInput& level);

} // namespace Kelvo::WSP::Solver
