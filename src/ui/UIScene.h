#pragma once
// The UI of the game scene, built in code: the canvas with its scaler and
// event system, every screen (hidden), the toasts and the banner placeholder.
namespace Kelvo {
class UIGroup;
}

namespace Kelvo::UIScene {

/// Builds the UI tree as a root of the active scene and returns its group.
UIGroup* Build();

} // namespace Kelvo::UIScene
