#pragma once
// One press, one target. The App routes each frame's pointer press once: the
// UI layer first (the toolkit's event system installs it), then the world's
// tap boxes. Exactly one handler hears a press, so a button drawn over a tube
// never also moves the tube's ball. Nobody else polls the pointer to pick a
// target of its own.
#include "engine/core/Math.h"

#include <functional>

namespace engine {

class BoxCollider2D;

class TapRouter {
public:
    /// Sees a press in screen pixels before the world; answers true when it
    /// took the press (a widget under the pointer). Empty removes the layer.
    using Layer = std::function<bool(Vector2 screen)>;
    static void SetUiLayer(Layer layer);
    static bool HasUiLayer();
    /// Sees a press before the UI layer: a debug panel drawn over everything
    /// takes every press while it is open. Empty removes it.
    static void SetOverlayLayer(Layer layer);

    /// Routes a press at a screen point: the UI layer, then the world box
    /// picked by PickWorld through the main camera. Calls OnPointerDown on
    /// the behaviours of the picked box's object. Returns what took it.
    enum class Target { None, Ui, World };
    static Target Route(Vector2 screen);

    /// The enabled box that takes a press at a world point: the smallest
    /// distance to the box (0 inside) that is within the box's pickDistance
    /// (inside only when 0). Among equal distances the one drawn on top wins
    /// (highest sorting order of a renderer on its object), then the earliest
    /// in the hierarchy. nullptr when no box is in reach.
    static BoxCollider2D* PickWorld(Vector2 world);

    static void Reset();
};

} // namespace engine
