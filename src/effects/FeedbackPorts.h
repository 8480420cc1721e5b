#pragma once
// Sound, vibration and confetti as the puzzles call them. The effect groups
// register themselves in the object registry under these interfaces.
#include "engine/core/Math.h"

namespace Kelvo {

class ISoundGroup {
public:
    virtual ~ISoundGroup() = default;
    virtual void PlaySoundScrew() = 0;
    virtual void PlayWin() = 0;
};

class IVibrationGroup {
public:
    virtual ~IVibrationGroup() = default;
    /// Medium impact.
    virtual void PlayImpact() = 0;
    /// Success pattern.
    virtual void PlayWin() = 0;
};

class IConfettiGroup {
public:
    virtual ~IConfettiGroup() = default;
    /// The directional confetti at a world position.
    virtual void ShowAtPosition(engine::Vector3 position) = 0;
};

} // namespace Kelvo
