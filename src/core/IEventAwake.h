#pragma once
#include "core/IEventBehaviour.h"

namespace Kelvo {

class IEventAwake : public virtual IEventBehaviour {
public:
    /// Once, when the event controller initializes.
    virtual void BehaviourAwake() = 0;
};

} // namespace Kelvo
