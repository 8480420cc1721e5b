#pragma once
#include "core/IEventBehaviour.h"

namespace Kelvo {

class IEventFixedUpdate : public virtual IEventBehaviour {
public:
    /// Every fixed step, with the fixed step length in seconds.
    virtual void BehaviourFixedUpdate(float deltaTime) = 0;
};

} // namespace Kelvo
