#include "core/ScreenBehaviour.h"

#include "engine/ui/Button.h"

namespace Kelvo {

void ScreenBehaviour::SetEvent(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([action = std::move(action)] {
        if (action) action();
    });
}

} // namespace Kelvo
