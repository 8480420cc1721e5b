#pragma once
// The autoplay's way through the popups between levels, as a player goes:
// a bonus or special level offered is played, a full gift box is opened and
// its gift taken.
#include <functional>

namespace engine {
class Button;
class RectTransform;
} // namespace engine
namespace Kelvo {
class UIGroup;
}

namespace kelvo::cli {

struct PopupHands {
    /// Lets the game run for a while (a player looks before tapping).
    std::function<void(double seconds)> wait;
    /// Taps the button where it is on the screen; false when it is nowhere.
    std::function<bool(const engine::Button*)> click;
    /// Drags a finger across the rectangle's middle by this share of its width (below 0: leftwards).
    std::function<void(const engine::RectTransform*, float share)> swipe;
};

/// Handles the popup in front, or opens a full gift box during a level.
/// True when it tapped or is waiting on one of them, false when they are not in the way.
bool PlayPopups(Kelvo::UIGroup& ui, const PopupHands& hands);

} // namespace kelvo::cli
