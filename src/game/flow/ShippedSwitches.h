#pragma once
// The feature switches this build plays with, until AB tests assign them per
// player: the one place they are set.
#include "data/Game.h"

namespace Kelvo {

/// A camera fitted to each level, and taps that carry a whole run of balls.
/// Every other switch keeps its default (off).
inline void ApplyShippedSwitches(Game& game) {
    game.isCameraAutoFit = true;
    game.isMultipleMove = true;
}

} // namespace Kelvo
