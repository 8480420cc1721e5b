#pragma once
// The flying coins of the game scene, authored in code: the coin layer over
// the screens with its coin, and the in-game screen's gold counter with the
// coin path that ends at it.
namespace Kelvo {
class UIGroup;
}

namespace Kelvo::Scenes {

/// Adds the coin effect and the in-game gold counter to a freshly built UI tree.
void BuildCoinEffect(UIGroup& ui);

} // namespace Kelvo::Scenes
