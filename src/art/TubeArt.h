#pragma once
// The tubes, one picture per capacity and look: the glass test tube with a
// rounded bottom and a lip (the first look), a graduated lab cylinder on a
// foot, an open wooden crate, a neon outline on dark glass.
//
// TubeBody(c) is Metrics::TUBE_WIDTH × Metrics::TubeHeight(c) world units at
// Metrics::PIXELS_PER_UNIT, pivot at the centre; the glass's bottom is the
// sprite's bottom edge, so a layout that bottom-aligns tubes moves the pivot
// to (0.5, 0). Balls are drawn over it.
#include "art/BoardLook.h"
#include "engine/core/Sprite.h"

#include <memory>

namespace Kelvo::Art {

class TubeArt {
public:
    /// capacity is clamped to 1..Metrics::MAX_TUBE_CAPACITY.
    static std::shared_ptr<engine::Sprite> TubeBody(int capacity, BoardLook look = BoardLook::Glass);
    /// The glass in front of the balls: its highlights alone, faint, in the same frame as
    /// TubeBody(c). Optional; drawn over the balls it makes them sit inside the glass.
    /// Every look leaves the column the balls sit in faint (they show through).
    static std::shared_ptr<engine::Sprite> TubeFront(int capacity, BoardLook look = BoardLook::Glass);
    /// Light caught in the thick glass of the rounded bottom, drawn over the body:
    /// Metrics::TUBE_WIDTH × Metrics::TUBE_BOTTOM_HEIGHT, pivot on its bottom edge
    /// (0.5, 0), so placed at the tube's bottom it lines up with the body's curve.
    static std::shared_ptr<engine::Sprite> TubeBottom(BoardLook look = BoardLook::Glass);
};

} // namespace Kelvo::Art
