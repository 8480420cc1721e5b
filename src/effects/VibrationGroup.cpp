#include "effects/VibrationGroup.h"

#include "data/PlayerSecret.h"

#include "engine/core/Application.h"

namespace Kelvo {

void VibrationGroup::LocateGroup() {
    Pool::Set<VibrationGroup>(this);
    Pool::Set<IVibrationGroup>(this);
}

void VibrationGroup::PlayImpact() { PlayVibration(engine::HapticPattern::MediumImpact); }
void VibrationGroup::PlayWin() { PlayVibration(engine::HapticPattern::Success); }
void VibrationGroup::PlayLose() { PlayVibration(engine::HapticPattern::Failure); }

void VibrationGroup::PlayVibration(engine::HapticPattern pattern) {
    if (!PlayerData()->isVibrateOn || engine::Application::isEditor) return;
    engine::Haptics::Play(pattern);
}

} // namespace Kelvo
