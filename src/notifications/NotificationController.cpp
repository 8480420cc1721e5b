/*
 * Starts the reminder module through one guarded routine, reached from the controller's start and
 * from a level win. The controller decides the moment and passes the call on, while the module
 * found through ModuleController holds the lasting state. The same code also places both objects
 * in the controller scene.
 */
#include "notifications/NotificationController.h"

#include "notifications/NotificationBehaviour.h"

#include "core/Controllers.h"
#include "core/EventList.h"
#include "core/ModuleController.h"
#include "data/PlayerSecret.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Kelvo {

void NotificationController::LocateController() { Controllers::Add<NotificationController>(this); }
bool NotificationController::IsActive() const { return sceneObject().activeInHierarchy(); }

NotificationBehaviour* NotificationController::Module() { return ModuleController::GetModule<NotificationBehaviour>(); }

void NotificationController::InitModule() {
    NotificationBehaviour* module = Module();
    if (!module) return;
    // The start and later wins can both get here, so the module is asked first and Init is not
    // repeated.
    if (!module->IsInit()) module->Init();
    m_IsInitNoti = true;
}

void NotificationController::BehaviourStart() {
    if (PlayerData()->level >= m_LevelNoti) InitModule();
}

void NotificationController::OnEventRaise(std::string_view gameEvent, EventParam) {
    if (gameEvent != EventList::GamePlay::LEVEL_WIN) return;
    // With the default m_LevelNoti of 4 a win counts from stored level 5, while BehaviourStart
    // already accepts 4.
    if (PlayerData()->level < m_LevelNoti + 1) return;
    InitModule();
    if (NotificationBehaviour* module = Module()) module->RequestAuthorization();
}

void NotificationController::AddToControllerScene(engine::Transform& controllers) {
    // Created before the checks below, so the controller exists even when no module is added.
    engine::SceneObject::Create("NotificationController", &controllers)->AddComponent<NotificationController>();
    // A reloaded controller scene's holder removes itself; the live one has its module.
    if (ModuleController::Instance()) return;
    // The scene is still being built: its objects are not searchable yet, so look at its roots.
    engine::Scene* scene = controllers.sceneObject().scene();
    if (!scene) return;
    for (const auto& root : scene->roots()) {
        if (!root->GetComponent<ModuleController>()) continue;
        engine::SceneObject::Create("NotificationBehaviour", &root->transform())->AddComponent<NotificationBehaviour>();
        return;
    }
}

} // namespace Kelvo
