#pragma once
// A bench for framework experiments: bobs the screens' hello text, and reloads
// the first scene when space is pressed.
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventListener.h"
#include "core/IEventStart.h"
#include "core/IEventUpdate.h"
#include "core/_BaseBehaviour.h"

namespace Kelvo {

class TestController : public _BaseBehaviour,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart,
                       public IEventUpdate {
public:
    static constexpr const char* FIRST_SCENE = "Game";

    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override {}
    void BehaviourStart() override;
    void BehaviourUpdate(float deltaTime) override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;
};

} // namespace Kelvo
