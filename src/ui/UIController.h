#pragma once
// Opens the in-game, win and lose screens in answer to the game's events.
#include "core/IController.h"
#include "core/IEventListener.h"
#include "core/_BaseBehaviour.h"

namespace Kelvo {

class UIController : public _BaseBehaviour, public IController, public IEventListener {
public:
    /// Seconds of real time between a win and the win screen.
    static constexpr float WIN_SCREEN_DELAY = 0.5f;
    static constexpr int WIN_GOLD = 10;

    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;
};

} // namespace Kelvo
