/*
 * Derives world position, rotation and scale from local values by recursing up the parents. No
 * world value is cached, so a change to a parent shows in its children at the next read. The
 * hierarchy itself is held by the scene objects, and the parenting and sibling methods edit it
 * there.
 */
#include "engine/core/Transform.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::PI / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

Transform* Transform::parent() const { return m_Owner->parent() ? &m_Owner->parent()->transform() : nullptr; }

void Transform::SetParent(Transform* p) { SetParent(p, false); }

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // Read before Reparent, because afterwards these calls would go through the new parent.
    Vector3 world = position();
    float worldRot = rotation();
    SceneObject* newParent = p ? &p->sceneObject() : nullptr;
    if (newParent == m_Owner->parent()) return;
    // Climbs from the new parent to its root. Meeting the owner means a cycle, which would make
    // position() recurse forever; the return refuses it even where asserts are disabled.
    for (SceneObject* a = newParent; a; a = a->parent())
        if (a == m_Owner) {
            assert(!"a transform cannot be parented under itself");
            return;
        }
    m_Owner->Reparent(newParent, newParent ? newParent->scene() : m_Owner->scene());
    // Local scale is not adjusted, so the world scale can change with the new parent.
    if (worldPositionStays) {
        SetPosition(world);
        SetRotation(worldRot);
    }
}

int Transform::childCount() const { return static_cast<int>(m_Owner->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& c = m_Owner->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[index]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto& list = m_Owner->parent() ? m_Owner->parent()->children() : m_Owner->scene()->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == m_Owner) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = m_Owner->m_Parent ? m_Owner->m_Parent->m_Children : m_Owner->m_Scene->m_Roots;
    int from = GetSiblingIndex();
    if (from < 0) return;
    // The index is the final place, counted after removal: in A B C D, moving A to 2 gives B C A
    // D. The upper clamp, size - 1, is then the end of the shortened list.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto item = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(item));
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = parent();
    localRotation = p ? worldDegrees - p->rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale().Scale(localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then translate: with scale 2, rotation 90 and position (5, 0), local (1,
    // 0) becomes (2, 0), (0, 2) and finally (5, 2).
    return position() + Rotate(local.Scale(lossyScale()), rotation());
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: translation, rotation, then scale.
    Vector3 d = Rotate(world - position(), -rotation());
    Vector3 s = lossyScale();
    // A zero scale has no inverse; dividing by 1 keeps the result free of infinities and NaN.
    auto safe = [](float v) { return v == 0 ? 1.f : v; };
    return {d.x / safe(s.x), d.y / safe(s.y), d.z / safe(s.z)};
}

} // namespace engine
