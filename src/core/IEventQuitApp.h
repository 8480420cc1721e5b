#pragma once
#include "core/IEventBehaviour.h"

namespace Kelvo {

class IEventQuitApp : public virtual IEventBehaviour {
public:
    /// When the application quits.
    virtual void BehaviourQuitApp() = 0;
};

} // namespace Kelvo
