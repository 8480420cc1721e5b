#pragma once
// A component lives on exactly one scene object, which owns it.
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {

class SceneObject;
class Transform;
class Component;
namespace detail {
Component* CloneComponentInto(const Component& c, SceneObject& target);
}

class Component : public Object {
public:
    Component() = default;
    /// Copies authored fields; the copy belongs to no object until attached.
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    SceneObject& sceneObject() const { return *m_SceneObject; }
    Transform& transform() const;
    const std::string& name() const;
    bool IsBeingDestroyed() const { return m_Destroying; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

private:
    friend class SceneObject;
    friend class Runtime;
    friend Component* detail::CloneComponentInto(const Component&, SceneObject&);
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    SceneObject* m_SceneObject = nullptr;
    Cloner m_Cloner = nullptr;
    bool m_Destroying = false;
};

} // namespace engine
