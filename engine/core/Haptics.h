#pragma once
// The platform's haptic feedback. Phones play the named pattern; a desktop has
// no vibration motor, so the bridge logs the pattern ("Haptics: MediumImpact").
#include <functional>
#include <string_view>

namespace engine {

enum class HapticPattern { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

class Haptics {
public:
    static std::string_view Name(HapticPattern pattern);
    /// Plays the pattern on the device (on a desktop: one log line).
    static void Play(HapticPattern pattern);
    /// Whether the device can vibrate at all (false on a desktop).
    static bool IsSupported();

    /// Hears every pattern played (tests, diagnostics); empty to stop.
    static void SetListener(std::function<void(HapticPattern)> listener);
};

} // namespace engine
