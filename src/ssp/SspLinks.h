#pragma once
// The feedback groups as the screw board calls them: whatever is registered
// under their interfaces, or nothing (a missing group does nothing).
#include "core/Pool.h"
#include "effects/FeedbackPorts.h"

namespace Kelvo::SSP::Links {
inline ISoundGroup* Sound() { return Pool::Find<ISoundGroup>(); }
inline IVibrationGroup* Vibration() { return Pool::Find<IVibrationGroup>(); }
inline IConfettiGroup* Confetti() { return Pool::Find<IConfettiGroup>(); }
} // namespace Kelvo::SSP::Links
