#pragma once
// The gold coin: the flying coins of a payout and the icon of the gold displays.
#include "engine/core/Sprite.h"

#include <memory>

namespace Kelvo::Art {

class CoinArt {
public:
    /// Side of the painted coin, in pixels.
    static constexpr int PIXELS = 128;
    /// A round gold coin with a raised rim and a star, lit from above.
    static std::shared_ptr<engine::Sprite> Coin();
};

} // namespace Kelvo::Art
