#pragma once
// Draws a sprite at its object's transform. Lower sorting orders draw first;
// equal orders draw in hierarchy order.
#include "engine/core/Behaviour.h"
#include "engine/core/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// When set, the sprite is stretched to this size (world units, before scale).
    Vector2 size{0, 0};

    /// World-space box of what is drawn; zero size without a sprite.
    Bounds bounds() const;
    Vector2 drawnSize() const;
};

} // namespace engine
