#pragma once
// Scenes and their loading. A scene is built by a registered builder function
// (our authored content lives in code); loading it creates its objects and then
// wakes them in hierarchy order.
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;
Scene* BuildScene(const std::string& name);

class Scene {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return m_Name; }
    bool isLoaded() const { return m_Loaded; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_Roots; }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Runtime;
    friend class Transform;
    std::string m_Name;
    bool m_Loaded = false;
    bool m_Unloading = false;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    /// Replaces an earlier builder of the same name.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    /// Unloads every loaded scene but the persistent one and builds `name` now.
    /// Returns null (with an error) for an unknown name.
    static Scene* LoadScene(const std::string& name);
    /// Builds `name` beside the loaded scenes on a later frame, then calls done.
    /// An unknown name logs an error and never calls done.
    static void LoadSceneAdditiveAsync(const std::string& name, std::function<void(Scene&)> done = {});
    static void UnloadScene(Scene* scene);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    /// Loaded scenes in load order; the persistent scene, once used, comes first.
    static std::vector<Scene*> LoadedScenes();
    static Scene& PersistentScene();

    /// Runs the additive loads that were asked for before this frame.
    static void ProcessPendingLoads();
    /// Drops unloaded scenes once their last object is gone (end of frame).
    static void CollectUnloaded();
    /// Unloads everything and forgets the builders.
    static void Reset();

    /// Visits every object of the loaded scenes depth-first; stop by returning false.
    static void ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive);

private:
    friend Scene* BuildScene(const std::string& name);
    static void MarkLoaded(Scene& scene);
};

/// First component of type T in the loaded scenes (depth-first, load order).
template <class T> T* FindFirstObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    SceneManager::ForEachObject(
        [&](SceneObject& o) {
            if (o.IsBeingDestroyed()) return true;
            if (!includeInactive && !o.activeInHierarchy()) return true;
            if (auto* t = o.GetComponent<T>()) {
                found = t;
                return false;
            }
            return true;
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    SceneManager::ForEachObject(
        [&](SceneObject& o) {
            if (o.IsBeingDestroyed()) return true;
            if (!includeInactive && !o.activeInHierarchy()) return true;
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

} // namespace engine
