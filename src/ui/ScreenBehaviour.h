#pragma once
// The base of everything on a screen that binds buttons.
#include "core/_BaseBehaviour.h"

#include <functional>

namespace engine {
class Button;
}

namespace Kelvo {

class ScreenBehaviour : public _BaseBehaviour {
public:
    /// Replaces every click listener of `button` with one that calls `action`
    /// (when given). A missing button is ignored.
    virtual void SetEvent(engine::Button* button, std::function<void()> action);
};

} // namespace Kelvo
