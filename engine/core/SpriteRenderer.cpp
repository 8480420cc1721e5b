/*
 * Works out the size and world box of a drawn sprite from its pivot and its object's transform.
 */
#include "engine/core/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

Vector2 SpriteRenderer::drawnSize() const {
    // The override needs both axes positive; otherwise the sprite's own size is used.
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->worldSize() : Vector2{0, 0};
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    Vector2 sz = drawnSize();
    Vector3 scale = t.lossyScale();
    Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
    Vector3 w{sz.x * std::fabs(scale.x), sz.y * std::fabs(scale.y), 0};
    // Offset of the picture's centre from the pivot, turned with the object.
    Vector3 offset{(0.5f - pivot.x) * w.x, (0.5f - pivot.y) * w.y, 0};
    // With a pivot of (0, 0) and w of (2, 4) the offset is (1, 2); a 90 degree turn makes it (-2,
    // 1).
    float r = t.rotation() * Mathf::PI / 180.f;
    if (r != 0) offset = {offset.x * std::cos(r) - offset.y * std::sin(r), offset.x * std::sin(r) + offset.y * std::cos(r), 0};
    return {t.position() + offset, w * 0.5f};
}

} // namespace engine
