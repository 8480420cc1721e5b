#include "engine/core/Behaviour.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Behaviour::~Behaviour() {
    Routines::StopAll(*this);
    Runtime::Forget(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == m_Enabled) return;
    m_Enabled = enabled;
    if (Runtime::IsLifecycleSuspended() || IsBeingDestroyed()) return;
    if (enabled)
        Runtime::EnableBehaviour(*this);
    else
        Runtime::DisableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return m_Enabled && !IsBeingDestroyed() && sceneObject().activeInHierarchy();
}

RoutineId Behaviour::StartRoutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { Routines::Stop(id); }
void Behaviour::StopAllRoutines() { Routines::StopAll(*this); }

} // namespace engine
