#include "ui/StateSwitcherUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Kelvo {
namespace {
void Switch(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->SetActive(on);
}
} // namespace

void StateSwitcherUI::SwitchState(const std::string& state) {
    currentState = state;
    const ItemStateUI* match = nullptr;
    for (const auto& item : items) {
        if (item.state == state) {
            if (!match) match = &item;
            continue;
        }
        Switch(item.activeObjects, false);
        Switch(item.nonactiveObjects, true);
    }
    if (!match) {
        engine::Log::Errorf("StateSwitcherUI {}: no state \"{}\"", sceneObject().name, state);
        return;
    }
    Switch(match->activeObjects, true);
    Switch(match->nonactiveObjects, false);
}

} // namespace Kelvo
