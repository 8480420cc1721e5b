#include "debug/tools/SandboxScene.h"

#include "debug/tools/SandboxController.h"

#include "core/EventController.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/GameConfig.h"
#include "scenes/GameScenes.h"
#include "services/ServicesController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Kelvo {

void SandboxScene::Register(std::function<void(engine::Scene&)> extra) {
    engine::SceneManager::Register(NAME, [extra](engine::Scene& scene) {
        auto* root = engine::SceneObject::Create("EventController");
        root->AddComponent<EventController>();
        engine::SceneObject::Create("ServicesController", &root->transform())->AddComponent<ServicesController>();
        auto* data = engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
        data->SetGameConfig(GameConfig::Load());
        auto* sandbox = engine::SceneObject::Create("SandboxController", &root->transform())->AddComponent<SandboxController>();
        sandbox->m_SandBoxGame = std::make_shared<Kelvo::Game>();
        sandbox->m_SandBoxGame->isSandBox = true;
        Scenes::BuildGameSceneObjects(1);
        if (extra) extra(scene);
    });
}

} // namespace Kelvo
