#include "core/EventRxExtension.h"

namespace Kelvo {

Subscription EventRxExtension::AddTo(Subscription handle, engine::SceneObject* object) {
    if (!object) {
        handle.Dispose();
        return handle;
    }
    LifetimeTrigger& trigger = LifetimeTrigger::Of(*object);
    int id = trigger.WhenDestroyed([handle] { handle.Dispose(); });
    // Ending earlier takes the entry back, so repeated short subscriptions do not pile up.
    engine::Ref<LifetimeTrigger> triggerRef(&trigger);
    handle.OnDispose([triggerRef, id] {
        if (LifetimeTrigger* t = triggerRef.Get()) t->Remove(id);
    });
    return handle;
}

} // namespace Kelvo
