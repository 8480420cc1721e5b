#pragma once
// Copies of authored templates, recycled through one pool of inactive copies
// per template. A copy handed back with Destroy waits, hidden, for the next
// Clone of its template; repeated effects then make no new objects.
#include "engine/core/SceneObject.h"

namespace engine {
class Transform;
}

namespace Kelvo {

class TemplateHelper {
public:
    /// Copies reserved for a pool that is set up without a number.
    static constexpr int DEFAULT_INIT_NUMBER = 0;

    /// Creates the template's pool (nothing when it has one). A null template logs and does nothing.
    static void SetUpTemplate(engine::SceneObject* templateObject);
    /// The same, pre-filled with `initNumber` inactive copies.
    static void SetUpTemplate(engine::SceneObject* templateObject, int initNumber);

    /// A copy from the template's pool (a new one when none is free, pool or not), at the
    /// scene root at local position zero and no rotation, active. Null for a null template.
    static engine::SceneObject* Clone(engine::SceneObject* templateObject);
    /// The same under `parent` (the scene root when null).
    static engine::SceneObject* Clone(engine::SceneObject* templateObject, engine::Transform* parent);
    template <class T> static T* Clone(engine::SceneObject* templateObject) {
        engine::SceneObject* copy = Clone(templateObject);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    /// Clone, then the template's world position and rotation.
    static engine::SceneObject* CloneTransform(engine::SceneObject* templateObject);
    /// A copy under the template's own parent that lands where the template is: its world
    /// position, rotation and local scale, and the anchors, pivot, anchored position and
    /// size of its widget rectangle (when it has one).
    static engine::SceneObject* CloneRectTransform(engine::SceneObject* templateObject);
    /// Clone, then the template's sprite on the copy's sprite renderer.
    static engine::SceneObject* CloneRenderer(engine::SceneObject* templateObject);

    /// Hands a copy back to its template's pool, hidden; an object that did not come from
    /// a pool is destroyed. Null is ignored.
    static void Destroy(engine::SceneObject* object);

    /// Free copies waiting in the template's pool (0 without a pool).
    static int FreeCount(const engine::SceneObject* templateObject);
    /// Forgets every pool (their copies stay where they are).
    static void Clear();
};

} // namespace Kelvo
