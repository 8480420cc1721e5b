#include "engine/core/Haptics.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
std::function<void(HapticPattern)> g_Listener;
}

std::string_view Haptics::Name(HapticPattern p) {
    switch (p) {
    case HapticPattern::Selection: return "Selection";
    case HapticPattern::Success: return "Success";
    case HapticPattern::Warning: return "Warning";
    case HapticPattern::Failure: return "Failure";
    case HapticPattern::LightImpact: return "LightImpact";
    case HapticPattern::MediumImpact: return "MediumImpact";
    case HapticPattern::HeavyImpact: return "HeavyImpact";
    case HapticPattern::RigidImpact: return "RigidImpact";
    case HapticPattern::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

void Haptics::Play(HapticPattern pattern) {
    Log::Infof("Haptics: {}", Name(pattern));
    if (g_Listener) g_Listener(pattern);
}

bool Haptics::IsSupported() { return false; }

void Haptics::SetListener(std::function<void(HapticPattern)> listener) { g_Listener = std::move(listener); }

} // namespace engine
