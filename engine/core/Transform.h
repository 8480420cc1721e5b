#pragma once
// Position, rotation (about z, in degrees) and scale of a scene object,
// relative to its parent. The board is 2D, so rotation is a single angle.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_Owner(&owner) {}

    SceneObject& sceneObject() const { return *m_Owner; }
    Transform* parent() const;
    /// Keeps the local values (not the world position), like a fresh attach.
    void SetParent(Transform* parent);
    /// Keeps the world position when asked to.
    void SetParent(Transform* parent, bool worldPositionStays);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    Vector3 localPosition;
    float localRotation = 0; ///< degrees about z
    Vector3 localScale = Vector3::One();

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    SceneObject* m_Owner;
};

} // namespace engine
