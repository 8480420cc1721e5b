#pragma once
// Opacity and input for a whole subtree: alpha multiplies into every graphic
// below, interactable=false makes its buttons ignore clicks, and
// blocksRaycasts=false lets presses pass through it entirely.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine
