#pragma once
// Moves a widget between named places of its parent.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Kelvo {

/// A named anchored position.
struct ItemPositionUI {
    std::string name;
    engine::Vector2 position;
};

class PositionSwitcherUI : public engine::Behaviour {
public:
    static constexpr float MOVE_TIME = 0.3f;
    std::vector<ItemPositionUI> items;

    /// Jumps to the place named `from` and glides to `to` (0.3 s, ease in-out),
    /// cutting off a glide still running. An unknown name keeps the current spot.
    void SwitchPosition(const std::string& from, const std::string& to);
    /// Puts the widget at a place at once.
    void SetPosition(const std::string& name);
    const ItemPositionUI* Find(const std::string& name) const;

    void OnDestroy() override;
};

} // namespace Kelvo
