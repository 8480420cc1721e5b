#pragma once
// The authored look of the result screens: the win screen, the reward screen and
// the lose screen, as framed popups over the game in the in-game screen's style.
namespace engine {
class SceneObject;
}

namespace Kelvo::ResultLayouts {

/// Builds the three screens under the UI root, in the order they stack: the win
/// screen, the reward screen over it, then the lose screen.
void Build(engine::SceneObject* uiRoot);

} // namespace Kelvo::ResultLayouts
