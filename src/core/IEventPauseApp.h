#pragma once
#include "core/IEventBehaviour.h"

namespace Kelvo {

class IEventPauseApp : public virtual IEventBehaviour {
public:
    /// True when the application goes to the background, false when it returns.
    virtual void BehaviourPauseApp(bool isPause) = 0;
};

} // namespace Kelvo
