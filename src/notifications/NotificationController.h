#pragma once
// Decides when reminders start: from the next start once the player reached
// m_LevelNoti, or at once after a win beyond it, when permission is also asked.
#include "core/IController.h"
#include "core/IEventListener.h"
#include "core/IEventStart.h"
#include "core/_BaseBehaviour.h"

namespace engine {
class Transform;
}

namespace Kelvo {

class NotificationBehaviour;

class NotificationController : public _BaseBehaviour, public IController, public IEventListener, public IEventStart {
public:
    int m_LevelNoti = 4;

    void LocateController() override;
    bool IsActive() const override;
    void BehaviourStart() override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;

    bool IsInitNoti() const { return m_IsInitNoti; }

    /// The module on the live module holder, or null.
    static NotificationBehaviour* Module();

    /// The controller beneath `controllers` and the module on the scene's module
    /// holder (when it has one).
    static void AddToControllerScene(engine::Transform& controllers);

private:
    void InitModule();
    bool m_IsInitNoti = false;
};

} // namespace Kelvo
