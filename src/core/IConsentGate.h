#pragma once
// The consent step the event controller waits for before it initializes. The
// consent controller implements it; while a gate is in the loaded scenes, the
// event controller deactivates its own object, asks the gate, and goes on
// with its receiver lists and awake calls only once the gate answers.
//
// Keep the gate outside the event controller's own subtree: deactivating that
// subtree would stop the gate's routines.
#include <functional>

namespace Kelvo {

class IConsentGate {
public:
    virtual ~IConsentGate() = default;
    /// Obtains consent, then calls onComplete exactly once, now or on a later
    /// frame. The gate reads the services configuration itself (through the
    /// Services shortcut), as the services controller is registered by then.
    virtual void ObtainConsent(std::function<void()> onComplete) = 0;
};

} // namespace Kelvo
