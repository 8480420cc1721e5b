#pragma once
// A node of a scene: a name, an active flag, a transform, children and components.
// A scene owns its root objects, an object owns its children and its components.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class SceneObject : public Object {
public:
    /// Creates an object under parent, or as a root of the active scene when parent is null.
    static SceneObject* Create(const std::string& name, Transform* parent = nullptr, bool active = true);
    /// A full copy of the template's tree (components and children). Handles that
    /// pointed inside the template point at the matching part of the copy.
    /// Awake/OnEnable of the copy run when it ends up active.
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    /// Deferred to the end of the frame; the object and its children read as
    /// alive until then. Null is ignored.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    /// Keeps a root object alive across single scene loads (moves it to the
    /// persistent scene; a child is detached first).
    static void DontDestroyOnLoad(SceneObject* object);

    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    std::string name;
    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    Scene* scene() const;
    SceneObject* parent() const { return m_Parent; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_Children; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsBeingDestroyed() const { return m_Destroying; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

private:
    friend class Transform;
    friend class Scene;
    friend class Runtime;
    friend Component* detail::CloneComponentInto(const Component&, SceneObject&);
    explicit SceneObject(std::string name);
    Component* Attach(std::unique_ptr<Component> c, Component::Cloner cloner);
    void Reparent(SceneObject* newParent, Scene* newScene);
    std::unique_ptr<SceneObject> DetachSelf();

    Transform m_Transform{*this};
    Scene* m_Scene = nullptr;
    SceneObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    bool m_ActiveSelf = true;
    bool m_Destroying = false;
};

template <class T, class... Args> T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : m_Components)
        if (c->IsBeingDestroyed()) continue;
        else if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : m_Children) {
        if (!includeInactive && !child->activeSelf()) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    for (auto& child : m_Children) {
        if (!includeInactive && !child->activeSelf()) continue;
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T> T* Component::GetComponent() const { return m_SceneObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_SceneObject->GetComponentInChildren<T>(includeInactive);
}

} // namespace engine
