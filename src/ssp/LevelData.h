#pragma once
// The screw-sort level record, built in code at every spawn from the level number.
#include <vector>

namespace Kelvo::SSP {

struct LevelData {
    /// Screw length for each slot, in spawn order; -1 = no screw.
    std::vector<int> listScrew;
    /// Hole length for each hole, before the holes are dealt to rows.
    std::vector<int> listHole;
};

} // namespace Kelvo::SSP
