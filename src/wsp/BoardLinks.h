#pragma once
// The board's view of the screen and the feedback groups: whatever is
// registered under their interfaces, or nothing.
#include "core/Pool.h"
#include "effects/FeedbackPorts.h"
#include "ui/IScreenInGame.h"

namespace Kelvo::WSP::Links {
inline IScreenInGame* Screen() { return Pool::Find<IScreenInGame>(); }
inline ISoundGroup* Sound() { return Pool::Find<ISoundGroup>(); }
inline IVibrationGroup* Vibration() { return Pool::Find<IVibrationGroup>(); }
inline IConfettiGroup* Confetti() { return Pool::Find<IConfettiGroup>(); }
} // namespace Kelvo::WSP::Links
