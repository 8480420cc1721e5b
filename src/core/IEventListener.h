#pragma once
#include "core/IEventBehaviour.h"
#include "core/EventParam.h"

#include <string_view>

namespace Kelvo {

class IEventListener : public virtual IEventBehaviour {
public:
    /// Every named event, with this listener's own copy of the payload. The name is
    /// valid for the duration of the call.
    virtual void OnEventRaise(std::string_view gameEvent, EventParam param) = 0;
};

} // namespace Kelvo
