#pragma once
#include "core/IEventBehaviour.h"

namespace Kelvo {

class IEventLateUpdate : public virtual IEventBehaviour {
public:
    /// Every frame after all updates, with the frame's scaled step.
    virtual void BehaviourLateUpdate(float deltaTime) = 0;
};

} // namespace Kelvo
