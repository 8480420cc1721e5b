#include "debug/cheat/CheatScene.h"

#include "core/ModuleController.h"
#include "debug/cheat/CheatCode.h"
#include "debug/cheat/CheatCodeController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Kelvo {

void AddCheatCode(engine::Transform& controllers) {
    engine::SceneObject::Create("CheatCodeController", &controllers)->AddComponent<CheatCodeController>();
    // A later load's holder copy removes itself: the first one keeps the panel it has.
    if (ModuleController::GetModule<CheatCode>()) return;
    ModuleController* holder = ModuleController::Instance();
    // The scene is still being built: its holder is found among its roots.
    if (engine::Scene* scene = controllers.sceneObject().scene(); !holder && scene)
        for (const auto& root : scene->roots())
            if (auto* found = root->GetComponent<ModuleController>()) holder = found;
    if (!holder) return;
    engine::SceneObject::Create("CheatCode", &holder->sceneObject().transform())->AddComponent<CheatCode>();
}

} // namespace Kelvo
