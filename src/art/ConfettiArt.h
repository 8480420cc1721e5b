#pragma once
// Small white shapes for particle systems; the systems tint them.
#include "engine/core/Sprite.h"

#include <memory>

namespace Kelvo::Art {

class ConfettiArt {
public:
    /// A round glow, bright in the middle and fading to nothing at the rim.
    static std::shared_ptr<engine::Sprite> SoftDot();
    /// A four-pointed sparkle.
    static std::shared_ptr<engine::Sprite> Sparkle();
    /// A disc with a crisp edge (round confetti).
    static std::shared_ptr<engine::Sprite> Disc();
};

} // namespace Kelvo::Art
