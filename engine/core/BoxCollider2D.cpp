#include "engine/core/BoxCollider2D.h"

#include "engine/core/Scene.h"

namespace engine {

Bounds BoxCollider2D::bounds() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Vector3 c = t.TransformPoint({offset.x, offset.y, 0});
    return {c, {size.x * std::fabs(s.x) * 0.5f, size.y * std::fabs(s.y) * 0.5f, 0}};
}

bool BoxCollider2D::OverlapPoint(Vector2 w) const {
    Bounds b = bounds();
    return w.x >= b.min().x && w.x <= b.max().x && w.y >= b.min().y && w.y <= b.max().y;
}

Vector2 BoxCollider2D::ClosestPoint(Vector2 w) const {
    Bounds b = bounds();
    return {Mathf::Clamp(w.x, b.min().x, b.max().x), Mathf::Clamp(w.y, b.min().y, b.max().y)};
}

float BoxCollider2D::Distance(Vector2 w) const { return Vector2::Distance(w, ClosestPoint(w)); }

void BoxCollider2D::DeliverPointerDown(BoxCollider2D& box) {
    Ref<SceneObject> owner(&box.sceneObject());
    for (auto* b : owner->GetComponents<Behaviour>()) {
        if (!owner) break;
        if (b->isActiveAndEnabled()) b->OnPointerDown();
    }
}

} // namespace engine
