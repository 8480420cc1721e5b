/*
 * Drives behaviours through their callbacks and frees what game code destroyed, over one shared
 * state: a registry in registration order plus queues for starts and destroys. Attaching a
 * component registers it and, unless the lifecycle is suspended, wakes it through EnableBehaviour,
 * which also queues its Start. RunPendingStarts sets the started flag that the three update walks
 * require. Destruction only marks and queues; FlushDestroys later runs the callbacks and releases
 * the memory. Callbacks can re-enter this code, so flags are set before each callback and the
 * registry is walked by index.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {

struct RuntimeState {
    std::vector<Behaviour*> all; // registration order; null marks a freed slot
    bool holes = false;
    std::vector<Ref<Behaviour>> pendingStarts;
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    // A depth, not a flag: an Instantiate inside a scene builder raises it to 2, and the inner
    // resume leaves 1, still suspended.
    int suspended = 0;
};

RuntimeState& R() {
    static RuntimeState r;
    return r;
}

// Closes the freed slots while keeping registration order. It must not run inside a walk over the
// registry, because later entries would shift under the index and be skipped.
void Compact() {
    auto& r = R();
    if (!r.holes) return;
    r.all.erase(std::remove(r.all.begin(), r.all.end(), nullptr), r.all.end());
    r.holes = false;
}

// Reads the list by index because f may add a component and reallocate the vector. A component
// added during the walk is visited too.
template <class F> void ForEachBehaviour(SceneObject& o, F&& f) {
    auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(comps[i].get())) f(*b);
}

} // namespace

void Runtime::SuspendLifecycle() { ++R().suspended; }
void Runtime::ResumeLifecycle() { --R().suspended; }
bool Runtime::IsLifecycleSuspended() { return R().suspended > 0; }

// Registers the behaviour even while suspended; only the waking is left to a later Activate.
void Runtime::Attached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    R().all.push_back(b);
    if (!IsLifecycleSuspended() && component.sceneObject().activeInHierarchy()) EnableBehaviour(*b);
}

// Can be called repeatedly: the flags let each stage through only when it is due. Awake runs even
// on a disabled behaviour, while OnEnable and Start also need m_Enabled.
void Runtime::EnableBehaviour(Behaviour& b) {
    if (b.IsBeingDestroyed() || !b.sceneObject().activeInHierarchy()) return;
    if (!b.m_Awoken) {
        b.m_Awoken = true;
        b.Awake();
        // Awake may have switched its own object off, in which case OnEnable has to wait for the
        // next activation.
        if (!b.sceneObject().activeInHierarchy()) return;
    }
    if (b.m_Enabled && !b.m_EnabledCalled) {
        b.m_EnabledCalled = true;
        b.OnEnable();
    }
    if (b.m_Enabled && !b.m_Started && !b.m_StartQueued) {
        b.m_StartQueued = true;
        R().pendingStarts.emplace_back(&b);
    }
}

// Pairs each OnDisable with an earlier OnEnable; a behaviour that never got OnEnable is left
// alone.
void Runtime::DisableBehaviour(Behaviour& b) {
    if (!b.m_EnabledCalled) return;
    b.m_EnabledCalled = false;
    b.OnDisable();
}

// Wakes an object's own behaviours before its children. The handle shows whether a callback freed
// the object, and a child whose own flag is off keeps its whole subtree asleep.
void Runtime::Activate(SceneObject& root) {
    if (!root.activeInHierarchy() || root.IsBeingDestroyed()) return;
    Ref<SceneObject> keep(&root);
    ForEachBehaviour(root, [](Behaviour& b) { EnableBehaviour(b); });
    if (!keep || root.children().empty()) return;
    // A child may leave (DontDestroyOnLoad detaches it) while its siblings wake.
    std::vector<Ref<SceneObject>> children;
    for (auto& child : root.children()) children.emplace_back(child.get());
    for (auto& ref : children)
        if (SceneObject* child = ref.Get(); child && child->activeSelf()) Activate(*child);
}

// Routines stop even on behaviours that were disabled and so get no OnDisable. Children with their
// own flag off are skipped because they were inactive already.
void Runtime::Deactivate(SceneObject& root) {
    ForEachBehaviour(root, [](Behaviour& b) {
        DisableBehaviour(b);
        b.StopAllRoutines();
    });
    for (size_t i = 0; i < root.children().size(); ++i) {
        SceneObject& child = *root.children()[i];
        if (child.activeSelf()) Deactivate(child);
    }
}

// Empties the slot instead of erasing it, so a walk in progress keeps its positions.
void Runtime::Forget(Behaviour& b) {
    auto& r = R();
    auto it = std::find(r.all.begin(), r.all.end(), &b);
    if (it != r.all.end()) {
        *it = nullptr;
        r.holes = true;
    }
}

// Marks the whole tree at once, so a later destroy request for a child or component inside it
// returns early.
void Runtime::MarkDestroying(SceneObject& o) {
    o.m_Destroying = true;
    for (auto& c : o.components()) c->m_Destroying = true;
    for (auto& c : o.children()) MarkDestroying(*c);
}

void Runtime::QueueDestroy(SceneObject& object) {
    if (object.m_Destroying) return;
    MarkDestroying(object);
    R().destroyObjects.emplace_back(&object);
}

void Runtime::QueueDestroy(Component& component) {
    if (component.m_Destroying) return;
    component.m_Destroying = true;
    R().destroyComponents.emplace_back(&component);
}

void Runtime::RunPendingStarts() {
    auto& r = R();
    // Starts may enable more behaviours; those start in this pass too.
    for (size_t i = 0; i < r.pendingStarts.size(); ++i) {
        Behaviour* b = r.pendingStarts[i].Get();
        if (!b) continue;
        // Cleared before the checks below, since EnableBehaviour will not queue a behaviour whose
        // flag is still set.
        b->m_StartQueued = false;
        if (b->m_Started) continue;
        if (!b->isActiveAndEnabled()) continue; // queued again when enabled
        b->m_Started = true;
        b->Start();
    }
    r.pendingStarts.clear();
}

// Behaviours attached during the walk land at its end but are passed over until RunPendingStarts
// has started them.
void Runtime::Update() {
    auto& r = R();
    for (size_t i = 0; i < r.all.size(); ++i) {
        Behaviour* b = r.all[i];
        if (b && b->m_Started && b->isActiveAndEnabled()) b->Update();
    }
    Compact();
}

void Runtime::FixedUpdate() {
    auto& r = R();
    for (size_t i = 0; i < r.all.size(); ++i) {
        Behaviour* b = r.all[i];
        if (b && b->m_Started && b->isActiveAndEnabled()) b->FixedUpdate();
    }
    Compact();
}

void Runtime::LateUpdate() {
    auto& r = R();
    for (size_t i = 0; i < r.all.size(); ++i) {
        Behaviour* b = r.all[i];
        if (b && b->m_Started && b->isActiveAndEnabled()) b->LateUpdate();
    }
    Compact();
}

// Asks for Awake rather than Start, so a behaviour still waiting for its Start hears about the
// pause too.
void Runtime::BroadcastPause(bool paused) {
    auto& r = R();
    for (size_t i = 0; i < r.all.size(); ++i) {
        Behaviour* b = r.all[i];
        if (b && b->m_Awoken && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void Runtime::BroadcastQuit() {
    auto& r = R();
    for (size_t i = 0; i < r.all.size(); ++i) {
        Behaviour* b = r.all[i];
        if (b && b->m_Awoken && b->isActiveAndEnabled()) b->OnApplicationQuit();
    }
}

namespace {
// Runs callbacks parent first and frees nothing itself. A behaviour that never woke gets no
// OnDestroy.
void RunDestroyCallbacks(SceneObject& o) {
    Ref<SceneObject> keep(&o);
    ForEachBehaviour(o, [](Behaviour& b) {
        Runtime::DisableBehaviour(b);
        b.StopAllRoutines();
        if (b.HasAwoken()) b.OnDestroy();
    });
    for (size_t i = 0; keep && i < o.children().size(); ++i) RunDestroyCallbacks(*o.children()[i]);
}
} // namespace

void Runtime::FlushDestroys() {
    auto& r = R();
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!r.destroyObjects.empty() || !r.destroyComponents.empty()) {
        // Takes the batch out of the queue, so that destroys requested by callbacks collect for
        // the next round instead of changing the list being walked.
        auto comps = std::move(r.destroyComponents);
        r.destroyComponents.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                DisableBehaviour(*b);
                b->StopAllRoutines();
                if (b->HasAwoken()) b->OnDestroy();
            }
            if (!ref) continue;
            auto& list = c->sceneObject().m_Components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::move(r.destroyObjects);
        r.destroyObjects.clear();
        // Callbacks for the whole batch run before the next loop frees its objects, so an
        // OnDestroy can still reach other objects of the batch.
        for (auto& ref : objs)
            if (SceneObject* o = ref.Get()) RunDestroyCallbacks(*o);
        for (auto& ref : objs)
            if (SceneObject* o = ref.Get()) o->DetachSelf().reset();
    }
    Compact();
    // Comes last because a scene can be dropped only after its roots have been detached.
    SceneManager::CollectUnloaded();
}

size_t Runtime::BehaviourCount() {
    size_t n = 0;
    for (auto* b : R().all) n += b != nullptr;
    return n;
}

// Drops queued work without running its callbacks. The registry is not cleared here; entries leave
// it through Forget.
void Runtime::Reset() {
    auto& r = R();
    r.pendingStarts.clear();
    r.destroyObjects.clear();
    r.destroyComponents.clear();
    r.suspended = 0;
}

} // namespace engine
