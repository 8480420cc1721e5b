#pragma once
// What screw-sort level N is, decided from the authored rows and the level
// number alone: the seeded screw and hole lengths, the holes dealt to one row
// or two, the spacing, and which hole each screw starts in. The board builds
// exactly this; the command line and the tests ask it without a scene.
#include "ssp/LevelData.h"
#include "ssp/ListLevelConfigSSP.h"

#include <vector>

namespace Kelvo::SSP {

struct ScrewLevelLayout {
    int level = 0;
    /// The row that applies, already made playable.
    LevelConfig config;
    LevelData levelData;
    /// 1 or 2.
    int numberRow = 1;
    /// Hole lengths of the top (or only) row and of the bottom row, left to right.
    std::vector<int> top, bottom;
    /// Distance between hole centres, the same on every row.
    float spacing = 0;
    /// Width the camera is fitted to.
    float levelWidth = 0;
    /// The hole list: top row first, then the bottom row.
    std::vector<int> HoleLengths() const;
    /// For each screw in spawn order (the entries of listScrew that are not -1),
    /// the index of its hole in the hole list.
    std::vector<int> screwHole;
    /// Screw lengths in spawn order.
    std::vector<int> screwLength;
    /// The hole left without a screw, -1 when every hole has one.
    int emptyHole = -1;

    static ScrewLevelLayout Make(const ListLevelConfigSSP& configs, int level);
    /// clamp(4 - (holes - 3), 2, 4): 4 at three holes down to 2 at five.
    static float SpacingFor(int holes);
    /// The first hole of `freeHoles` whose length differs from the screw's, or the
    /// first one when all share its length; -1 when none is left.
    static int PickHole(const std::vector<int>& holeLengths, const std::vector<int>& freeHoles, int screwLength);
};

} // namespace Kelvo::SSP
