#pragma once
// Haptic pulses for moves and results, only while the player has vibration on
// and never inside the authoring editor.
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"
#include "effects/FeedbackPorts.h"

namespace Kelvo {

class VibrationGroup : public _BaseBehaviour, public IGroup, public IVibrationGroup {
public:
    void LocateGroup() override;

    void PlayImpact() override;
    void PlayWin() override;
    void PlayLose() override;
    void PlayVibration(engine::HapticPattern pattern) override;
};

} // namespace Kelvo
