#pragma once
// What the solver is given: the level as the board spawned it, in the level
// format's own terms, so the board can pass its level data across field by field.
#include "wsp/solver/Tube.h"

#include <string>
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

/// Tubes a level given from outside may have; more is refused before anything is built.
inline constexpr int MAX_INPUT_TUBES = 64;

/// Why `level` is not a ball-sort position the board could play and win, or
/// empty when it is: no tubes or more than MAX_INPUT_TUBES, tubes listed beyond
/// numberTube, a capacity below 0 or above defaultTubeSize, a tube holding more
/// balls than its capacity, a negative colour id, no balls, or a colour whose
/// balls do not fill exactly one tube of defaultTubeSize (a colour is complete
/// only when one full tube holds all of it). defaultTubeSize must be above 0.
std::string FindPositionProblem(const LevelInput& level);

/// The solver's tubes for a level: max(numberTube, tubes.size()) entries in
/// board order, each at least as large as the balls it holds.
std::vector<Tube> BuildTubes(const LevelInput& level);

} // namespace Kelvo::WSP::Solver
