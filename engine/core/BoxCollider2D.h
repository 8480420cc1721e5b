#pragma once
// An axis-aligned 2D box on an object, for taps and distance queries.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D : public Behaviour {
public:
    Vector2 offset{0, 0}; ///< local centre
    Vector2 size{1, 1};   ///< local size
    /// How far outside the box a press still reaches it, in world units
    /// (0: only presses inside). See TapRouter::PickWorld.
    float pickDistance = 0;

    /// World box (scale applied, rotation ignored).
    Bounds bounds() const;
    bool OverlapPoint(Vector2 world) const;
    /// The point of the box nearest to `world` (the point itself when inside).
    Vector2 ClosestPoint(Vector2 world) const;
    /// Distance from `world` to the box; 0 inside.
    float Distance(Vector2 world) const;

    /// Calls OnPointerDown on every active behaviour of the box's object.
    static void DeliverPointerDown(BoxCollider2D& box);
};

} // namespace engine
