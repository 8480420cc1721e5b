#pragma once
// The balls: shaded spheres in a palette colour, each with a symbol of its
// colour id and spin frames, and the hidden-ball look, in each board look
// (glossy glass, potion orb, marble, lit disc). Drawn on the CPU
// into textures; no renderer is needed.
//
// Every ball sprite is Metrics::BALL_SPRITE_SIZE world units square at
// Metrics::PIXELS_PER_UNIT, pivot at the centre, with the ball
// (Metrics::BALL_DIAMETER across) centred on the pivot and its soft shadow in
// the margin. Within Metrics::BALL_TRUE_COLOR_RADIUS of the centre the
// resting frame shows the palette colour itself, and no symbol comes closer to
// the centre than Metrics::BALL_SYMBOL_FREE_RADIUS.
#include "art/BoardLook.h"
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Art {

struct BallPaletteEntry {
    std::string name;
    engine::Color color;
};

class BallArt {
public:
    /// A ready palette of clearly different colours, for boards that bring none of their own.
    static const std::vector<BallPaletteEntry>& DefaultPalette();

    /// Metrics::BALL_SPIN_FRAMES frames of one colour; frame 0 is the resting look, and
    /// each further frame turns the ball an equal step about its vertical axis. The ball
    /// looks the same after half a turn, so frame i and i + BALL_SPIN_FRAMES/2 share a sprite.
    static std::vector<std::shared_ptr<engine::Sprite>> SpinFrames(engine::Color color, int colorId,
                                                                   BoardLook look = BoardLook::Glass);
    /// One frame (taken modulo the frame count).
    static std::shared_ptr<engine::Sprite> Frame(engine::Color color, int colorId, int frame,
                                                 BoardLook look = BoardLook::Glass);
    /// The hidden ball: dark and glossy, with a question mark.
    static std::shared_ptr<engine::Sprite> Hidden(BoardLook look = BoardLook::Glass);
};

} // namespace Kelvo::Art
