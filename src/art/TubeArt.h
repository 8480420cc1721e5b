#pragma once
// The glass tubes: an upright test tube with a rounded bottom and a lip at
// the top, clear glass with highlights, one picture per capacity.
//
// TubeBody(c) is Metrics::TUBE_WIDTH × Metrics::TubeHeight(c) world units at
// Metrics::PIXELS_PER_UNIT, pivot at the centre; the glass's bottom is the
// sprite's bottom edge, so a layout that bottom-aligns tubes moves the pivot
// to (0.5, 0). Balls are drawn over it.
#include "engine/core/Sprite.h"

#include <memory>

namespace Kelvo::Art {

class TubeArt {
public:
    /// capacity is clamped to 1..Metrics::MAX_TUBE_CAPACITY.
    static std::shared_ptr<engine::Sprite> TubeBody(int capacity);
    /// The glass in front of the balls: its highlights alone, faint, in the same frame as
    /// TubeBody(c). Optional; drawn over the balls it makes them sit inside the glass.
    static std::shared_ptr<engine::Sprite> TubeFront(int capacity);
    /// Light caught in the thick glass of the rounded bottom, drawn over the body:
    /// Metrics::TUBE_WIDTH × Metrics::TUBE_BOTTOM_HEIGHT, pivot on its bottom edge
    /// (0.5, 0), so placed at the tube's bottom it lines up with the body's curve.
    static std::shared_ptr<engine::Sprite> TubeBottom();
};

} // namespace Kelvo::Art
