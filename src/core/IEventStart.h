#pragma once
#include "core/IEventBehaviour.h"

namespace Kelvo {

class IEventStart : public virtual IEventBehaviour {
public:
    /// Once, when the event controller starts.
    virtual void BehaviourStart() = 0;
};

} // namespace Kelvo
