#pragma once
// The lifecycle machinery behind objects and behaviours. Game code does not
// call this; the App and the object model do.
#include <cstddef>

namespace engine {

class Behaviour;
class Component;
class SceneObject;

class Runtime {
public:
    /// While suspended (scene building, cloning), new components wait to be woken.
    static void SuspendLifecycle();
    static void ResumeLifecycle();
    static bool IsLifecycleSuspended();

    static void Attached(Component& component);
    /// The object's hierarchy became active: Awake (first time) and OnEnable below it.
    static void Activate(SceneObject& root);
    /// The object's hierarchy became inactive: OnDisable below it, routines stopped.
    static void Deactivate(SceneObject& root);
    static void EnableBehaviour(Behaviour& b);
    static void DisableBehaviour(Behaviour& b);
    static void Forget(Behaviour& b);

    static void QueueDestroy(SceneObject& object);
    static void QueueDestroy(Component& component);

    static void RunPendingStarts();
    static void Update();
    static void FixedUpdate();
    static void LateUpdate();
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();
    /// Runs OnDisable/OnDestroy of everything destroyed this frame and frees it.
    static void FlushDestroys();

    static size_t BehaviourCount();
    static void Reset();

private:
    static void MarkDestroying(SceneObject& object);
};

} // namespace engine
