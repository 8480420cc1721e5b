/*
 * Builds, moves, copies and releases the object tree, keeping parent, scene and ownership in step.
 * An object sits in exactly one owning list, its parent's children or its scene's roots, and
 * moving it means taking it out of one and pushing it into another. Whenever a change alters
 * whether an object is active in its hierarchy, Runtime is told to wake it or put it to sleep,
 * unless the lifecycle is suspended or the object is being destroyed. Instantiate clones under
 * suspension, redirects the copied handles and only then wakes the result.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

// Member order alone would free the components before the children, as m_Components is declared
// later. Clearing by hand reverses that and removes components newest first.
SceneObject::~SceneObject() {
    // Children and components go first, while their owner is still whole.
    m_Children.clear();
    while (!m_Components.empty()) m_Components.pop_back();
}

SceneObject* SceneObject::Create(const std::string& name, Transform* parent, bool active) {
    std::unique_ptr<SceneObject> obj(new SceneObject(name));
    obj->m_ActiveSelf = active;
    SceneObject* raw = obj.get();
    if (parent) {
        SceneObject& p = parent->sceneObject();
        raw->m_Parent = &p;
        raw->m_Scene = p.m_Scene;
        p.m_Children.push_back(std::move(obj));
    } else {
        Scene* scene = SceneManager::GetActiveScene();
        raw->m_Scene = scene;
        scene->m_Roots.push_back(std::move(obj));
    }
    return raw;
}

Scene* SceneObject::scene() const { return m_Scene; }

// Every object up to the root must have its own flag set: an active child under an inactive parent
// gives false.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
        if (!o->m_ActiveSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == m_ActiveSelf) return;
    bool parentActive = !m_Parent || m_Parent->activeInHierarchy();
    m_ActiveSelf = active;
    // The flag is already stored at this point. Under an inactive parent that is enough, because
    // Activate reads it when the parent wakes.
    if (!parentActive || Runtime::IsLifecycleSuspended() || m_Destroying) return;
    if (active)
        Runtime::Activate(*this);
    else
        Runtime::Deactivate(*this);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, Component::Cloner cloner) {
    Component* raw = c.get();
    raw->m_SceneObject = this;
    raw->m_Cloner = cloner;
    m_Components.push_back(std::move(c));
    // Must follow the lines above: this call can run Awake at once, which may look up its object
    // and sibling components.
    Runtime::Attached(*raw);
    return raw;
}

// Hands ownership to the caller, so dropping the result frees the object. It returns null if the
// owning list does not hold the object, and leaves m_Parent and m_Scene unchanged.
std::unique_ptr<SceneObject> SceneObject::DetachSelf() {
    auto& list = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    return self;
}

namespace {
// The setter is passed in because this free function cannot reach the private m_Scene, while a
// lambda written inside a member can.
void SetSceneRecursive(SceneObject& o, Scene* s, void (*setter)(SceneObject&, Scene*)) {
    setter(o, s);
    for (auto& c : o.children()) SetSceneRecursive(*c, s, setter);
}
} // namespace

// With a parent given, newScene must be that parent's scene, since the whole subtree takes it
// over.
void SceneObject::Reparent(SceneObject* newParent, Scene* newScene) {
    bool wasActive = activeInHierarchy();
    // Has to precede the change of m_Parent, which DetachSelf uses to find the owning list.
    std::unique_ptr<SceneObject> self = DetachSelf();
    if (!self) return;
    m_Parent = newParent;
    if (newParent)
        newParent->m_Children.push_back(std::move(self));
    else
        newScene->m_Roots.push_back(std::move(self));
    if (newScene != m_Scene)
        SetSceneRecursive(*this, newScene, [](SceneObject& o, Scene* s) { o.m_Scene = s; });
    bool nowActive = activeInHierarchy();
    // Moving between two active places, or two inactive ones, triggers no callbacks.
    if (wasActive != nowActive && !Runtime::IsLifecycleSuspended() && !m_Destroying) {
        if (nowActive)
            Runtime::Activate(*this);
        else
            Runtime::Deactivate(*this);
    }
}

void SceneObject::Destroy(SceneObject* object) {
    if (object) Runtime::QueueDestroy(*object);
}

void SceneObject::Destroy(Component* component) {
    if (component) Runtime::QueueDestroy(*component);
}

void SceneObject::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    Scene& persistent = SceneManager::PersistentScene();
    // A root already in the persistent scene stays put; a child there is still detached and made a
    // root.
    if (object->m_Scene == &persistent && !object->m_Parent) return;
    object->Reparent(nullptr, &persistent);
}

namespace {
// Copies depth first and records each source object and component with its copy, so Instantiate
// can redirect handles. Parts being destroyed are left out.
SceneObject* CloneTree(const SceneObject& src, Transform* parent, std::unordered_map<const Object*, Object*>& map) {
    SceneObject* copy = SceneObject::Create(src.name, parent, src.activeSelf());
    copy->transform().localPosition = src.transform().localPosition;
    copy->transform().localRotation = src.transform().localRotation;
    copy->transform().localScale = src.transform().localScale;
    map[&src] = copy;
    for (auto& c : src.components()) {
        if (c->IsBeingDestroyed()) continue;
        Component* made = detail::CloneComponentInto(*c, *copy);
        if (made) map[c.get()] = made;
    }
    for (auto& child : src.children())
        if (!child->IsBeingDestroyed()) CloneTree(*child, &copy->transform(), map);
    return copy;
}
} // namespace

Component* detail::CloneComponentInto(const Component& c, SceneObject& target) {
    if (!c.m_Cloner) {
        Log::Warningf("Instantiate: a component of '{}' cannot be copied and was left out", c.name());
        return nullptr;
    }
    // The cloner is passed along so that the copy can be cloned in turn.
    return target.Attach(c.m_Cloner(c), c.m_Cloner);
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, Transform* parent) {
    Runtime::SuspendLifecycle();
    detail::CloneContext ctx;
    // Saved and restored so an Instantiate nested in this one collects its handles separately.
    detail::CloneContext* outer = detail::CloneContext::current;
    detail::CloneContext::current = &ctx;
    std::unordered_map<const Object*, Object*> map;
    SceneObject* copy = CloneTree(original, parent, map);
    detail::CloneContext::current = outer;
    for (detail::RefBase* ref : ctx.refs) {
        // A handle whose target lies outside the template is not in the map and keeps that target.
        // This runs before waking, so Awake already sees the copy's own parts.
        auto it = map.find(ref->Stored());
        if (it != map.end()) ref->Assign(it->second);
    }
    Runtime::ResumeLifecycle();
    // Inside a scene builder the lifecycle is still suspended here, so the copy sleeps until
    // BuildScene wakes the finished tree.
    if (copy->activeInHierarchy() && !Runtime::IsLifecycleSuspended()) Runtime::Activate(*copy);
    return copy;
}

} // namespace engine
