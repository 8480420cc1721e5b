#pragma once
// A distinct symbol for every ball colour, so that players who cannot tell
// the colours apart can still sort by shape. Symbols are drawn around the
// ball's centre and leave the centre itself clear.
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace Kelvo::Art {

class BallSymbols {
public:
    /// How many different symbols there are; colour ids beyond repeat them.
    static int Count();
    /// The symbol for a colour id (negative ids are treated as their magnitude).
    static int ForColor(int colorId);
    static std::string_view Name(int symbol);
    /// Signed distance from p to the symbol's ink, in ball radii (the ball is the unit
    /// circle, y up); negative on the ink.
    static float Distance(int symbol, engine::Vector2 p);
    /// The ink as a size×size coverage mask (row 0 at the top) over the ball's square.
    static std::vector<float> Mask(int symbol, int size);
};

} // namespace Kelvo::Art
