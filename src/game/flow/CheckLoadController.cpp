#include "game/flow/CheckLoadController.h"

#include "core/EventController.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace Kelvo {

void CheckLoadController::Awake() {
    // Tools and tests build a game scene alone on purpose; only a development
    // run is redirected.
    if (!engine::Application::isEditor) return;
    if (engine::FindFirstObjectOfType<EventController>(true)) return;
    if (!engine::SceneManager::IsRegistered(controllerSceneName)) return;
    m_DidLoad = true;
    // Not from inside the scene's own build: on the next frame.
    std::string name = controllerSceneName;
    engine::Tweens::DelayedCall(0.f, [name] { engine::SceneManager::LoadScene(name); }).SetUpdate(true);
}

} // namespace Kelvo
