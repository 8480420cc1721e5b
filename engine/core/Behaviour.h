#pragma once
// A scripted component with the lifecycle of the game: Awake when its object
// first becomes active, OnEnable/OnDisable with activation, Start before its
// first Update, OnDestroy at the end of the frame it was destroyed in.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), m_Enabled(other.m_Enabled) {}
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    /// A pointer went down on a 2D box of this object (the top-most box only).
    virtual void OnPointerDown() {}

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool HasAwoken() const { return m_Awoken; }
    bool HasStarted() const { return m_Started; }

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class Runtime;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false; ///< OnEnable ran and OnDisable has not
    bool m_StartQueued = false;
};

} // namespace engine
