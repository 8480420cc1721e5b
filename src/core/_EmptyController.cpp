#include "core/_EmptyController.h"

#include "core/EventList.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Kelvo {

void _EmptyController::LocateController() { Controllers::Add<_EmptyController>(this); }

bool _EmptyController::IsActive() const { return sceneObject().activeInHierarchy(); }

void _EmptyController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent == EventList::NONE) engine::Log::Info("event none");
}

} // namespace Kelvo
