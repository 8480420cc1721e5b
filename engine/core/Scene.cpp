/*
 * Keeps the registered builders, the loaded scenes and the active scene, and turns a scene name
 * into live objects. Both load paths end in BuildScene, which runs the builder with the lifecycle
 * suspended and then wakes the finished roots. Unloading hides a scene at once but only queues its
 * roots for destruction, so the Scene itself stays in the list until CollectUnloaded finds it
 * empty. The persistent scene is held apart from that list, which keeps it out of single loads and
 * unloads.
 */
#include "engine/core/Scene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct PendingLoad {
    std::string name;
    std::function<void(Scene&)> done;
    // Frame of the request; the load runs only once the frame count has passed it.
    int64_t askedAtFrame;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> scenes; // load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<PendingLoad> pending;
};

SceneState& S() {
    static SceneState s;
    return s;
}

// Returns false only when the visitor asked to stop. A skipped inactive subtree returns true, so
// the walk goes on with its siblings.
bool Visit(SceneObject& o, const std::function<bool(SceneObject&)>& visit, bool includeInactive) {
    if (!includeInactive && !o.activeSelf()) return true;
    if (!visit(o)) return false;
    for (size_t i = 0; i < o.children().size(); ++i)
        if (!Visit(*o.children()[i], visit, includeInactive)) return false;
    return true;
}

} // namespace

Scene* BuildScene(const std::string& name) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) {
        Log::Errorf("Scene '{}' is not registered", name);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    S().scenes.push_back(std::move(scene));
    Scene* previousActive = S().active;
    S().active = raw; // objects created by the builder land here
    // Keeps components asleep until the whole scene exists, so an Awake can find objects the
    // builder created later.
    Runtime::SuspendLifecycle();
    it->second(*raw);
    Runtime::ResumeLifecycle();
    SceneManager::MarkLoaded(*raw);
    // An additive load gives the active role back before anything wakes. Parentless objects
    // created in those Awakes therefore land in the earlier active scene, not in the new one.
    if (!previousActive || !previousActive->isLoaded()) S().active = raw;
    else S().active = previousActive;
    // A root may move to the persistent scene in its own Awake; wake what was built.
    std::vector<Ref<SceneObject>> built;
    for (auto& root : raw->roots()) built.emplace_back(root.get());
    for (auto& root : built)
        if (SceneObject* o = root.Get(); o && o->activeSelf()) Runtime::Activate(*o);
    return raw;
}



// Frees the roots one by one, last to first.
Scene::~Scene() {
    while (!m_Roots.empty()) m_Roots.pop_back();
}

void SceneManager::MarkLoaded(Scene& scene) { scene.m_Loaded = true; }

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return S().builders.count(name) > 0; }

// The old scenes' objects are only queued for destruction, so they still exist while the new scene
// is built and woken.
Scene* SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Errorf("Scene '{}' is not registered", name);
        return nullptr;
    }
    for (auto& s : S().scenes) UnloadScene(s.get());
    // With no previous active scene, BuildScene leaves the new one active while its objects wake.
    S().active = nullptr;
    Scene* scene = BuildScene(name);
    S().active = scene;
    Time::timeSinceLevelLoad = 0;
    return scene;
}

void SceneManager::LoadSceneAdditiveAsync(const std::string& name, std::function<void(Scene&)> done) {
    if (!IsRegistered(name)) {
        Log::Errorf("Scene '{}' is not registered", name);
        return;
    }
    S().pending.push_back({name, std::move(done), Time::frameCount});
}

// Due loads are moved out first, because a builder or done callback may request another load and
// change the pending list. A request made in frame 10 fails 10 < 10 and runs in frame 11 at the
// earliest.
void SceneManager::ProcessPendingLoads() {
    if (S().pending.empty()) return;
    std::vector<PendingLoad> ready;
    auto& p = S().pending;
    for (auto it = p.begin(); it != p.end();) {
        if (it->askedAtFrame < Time::frameCount) {
            ready.push_back(std::move(*it));
            it = p.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& load : ready) {
        Scene* scene = BuildScene(load.name);
        if (scene && load.done) load.done(*scene);
    }
}

// Null, the persistent scene and a scene already unloading are ignored. Destroy only queues, so
// the root list does not change during the loop.
void SceneManager::UnloadScene(Scene* scene) {
    if (!scene || scene == S().persistent.get() || scene->m_Unloading) return;
    scene->m_Unloading = true;
    scene->m_Loaded = false;
    for (auto& root : scene->m_Roots) SceneObject::Destroy(root.get());
    if (S().active == scene) S().active = nullptr;
}

// Never returns null: it falls back to the first loaded scene in load order, then to a new one.
Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    if (!s.active) {
        for (auto& sc : s.scenes)
            if (sc->isLoaded()) {
                s.active = sc.get();
                break;
            }
    }
    if (!s.active) {
        // Objects made before any scene was loaded go to a scene of their own.
        auto scene = std::make_unique<Scene>("Untitled");
        scene->m_Loaded = true;
        s.active = scene.get();
        s.scenes.push_back(std::move(scene));
    }
    return s.active;
}

// A null or unloaded scene is ignored and the current choice stays.
void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && scene->isLoaded()) S().active = scene;
}

// The first match in load order wins when names repeat. The persistent scene is not searched.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : S().scenes)
        if (s->isLoaded() && s->name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        s.persistent->m_Loaded = true;
    }
    return *s.persistent;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    if (S().persistent) out.push_back(S().persistent.get());
    for (auto& s : S().scenes)
        if (s->isLoaded()) out.push_back(s.get());
    return out;
}

// Starts with the persistent scene. Index loops re-read the sizes, so objects or scenes added by
// the visitor are picked up as well.
void SceneManager::ForEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) {
    auto& s = S();
    auto walk = [&](Scene* scene) {
        for (size_t i = 0; i < scene->roots().size(); ++i)
            if (!Visit(*scene->roots()[i], visit, includeInactive)) return false;
        return true;
    };
    if (s.persistent && !walk(s.persistent.get())) return;
    for (size_t i = 0; i < s.scenes.size(); ++i)
        if (s.scenes[i]->isLoaded() && !walk(s.scenes[i].get())) return;
}

void SceneManager::Reset() {
    auto& s = S();
    s.pending.clear();
    s.scenes.clear();
    s.persistent.reset();
    s.active = nullptr;
    s.builders.clear();
}

// Both conditions matter: a loaded scene may have no roots, and an unloading one may still hold
// objects awaiting their callbacks.
void SceneManager::CollectUnloaded() {
    auto& v = S().scenes;
    v.erase(std::remove_if(v.begin(), v.end(), [](auto& s) { return s->m_Unloading && s->m_Roots.empty(); }),
            v.end());
}

} // namespace engine
