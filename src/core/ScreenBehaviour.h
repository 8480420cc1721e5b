#pragma once
// The base of everything on a screen that binds buttons.
#include "core/_BaseBehaviour.h"

#include "engine/core/Object.h"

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

protected:
    /// An action that calls `method` on `self` while it lives: a click or a late
    /// callback can come after the screen is gone.
    template <class T, class Method> static std::function<void()> WhileAlive(T* self, Method method) {
        engine::Ref<T> ref(self);
        return [ref, method] {
            if (ref) (ref.Get()->*method)();
        };
    }
};

} // namespace Kelvo
