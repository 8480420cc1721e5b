#pragma once
// Switches a widget between named looks by turning authored objects on and off.
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Kelvo {

/// One named look: what is on and what is off in it.
struct ItemStateUI {
    std::string state;
    std::vector<engine::Ref<engine::SceneObject>> activeObjects;
    std::vector<engine::Ref<engine::SceneObject>> nonactiveObjects;
};

class StateSwitcherUI : public engine::Behaviour {
public:
    std::vector<ItemStateUI> items;
    std::string currentState;

    /// Every other item is switched to its off form first, then the first item
    /// of that state to its on form, so it wins for objects items share. A state
    /// no item has leaves every item off and logs an error.
    void SwitchState(const std::string& state);
};

} // namespace Kelvo
