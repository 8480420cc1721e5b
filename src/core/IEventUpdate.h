#pragma once
#include "core/IEventBehaviour.h"

namespace Kelvo {

class IEventUpdate : public virtual IEventBehaviour {
public:
    /// Every frame, with the frame's scaled step in seconds.
    virtual void BehaviourUpdate(float deltaTime) = 0;
};

} // namespace Kelvo
