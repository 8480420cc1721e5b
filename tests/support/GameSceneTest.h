#pragma once
// The real game scene for the screens' tests: the controllers `kelvo play`
// starts with, a probe on the bus, and rewarded ads held until a test
// delivers them.
#include "support/TestWorld.h"

#include "core/EventController.h"
#include "core/IEventListener.h"
#include "core/Pool.h"
#include "core/_BaseBehaviour.h"
#include "data/DataController.h"
#include "data/GameConfig.h"
#include "game/flow/GameController.h"
#include "scenes/GameScenes.h"
#include "services/ServicesController.h"
#include "ui/RewardAds.h"
#include "ui/UIController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Hears the bus events the game raises, with their senders.
class BusProbe : public Kelvo::_BaseBehaviour, public Kelvo::IEventListener {
public:
    bool IsActive() const override { return true; }
    void OnEventRaise(std::string_view gameEvent, Kelvo::EventParam param) override {
        heard.emplace_back(gameEvent);
        senders.push_back(param.sender.AsString());
    }
    int Count(std::string_view name) const { return static_cast<int>(std::count(heard.begin(), heard.end(), name)); }
    std::vector<std::string> heard, senders;
};

class GameSceneTest : public ::testing::Test {
protected:
    TestWorld world;
    /// Rewards the screens asked for, held until a test delivers them.
    std::vector<std::function<void()>> rewards;
    /// The probe of the scene loaded last.
    static inline BusProbe* s_Probe = nullptr;

    void SetUp() override {
        Kelvo::RewardAds::SetRequestForTests(
            [this](std::function<void()> reward) { rewards.push_back(std::move(reward)); });
    }
    void TearDown() override { Kelvo::RewardAds::SetRequestForTests(nullptr); }

    /// A fresh registry and the scene `name` loaded: the game starting at the
    /// ball-sort `level` (and the screw-sort `sspLevel`), with the objects `more`
    /// adds under the root before the probe.
    static void LoadGameScene(const std::string& name, int level, int sspLevel = 0,
                              std::function<void(engine::SceneObject* root)> more = {}) {
        using namespace Kelvo;
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::Register(name, [level, sspLevel, more](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>()->m_IsDontDestroy = true;
            engine::SceneObject::Create("ServicesController", &root->transform())->AddComponent<ServicesController>();
            auto* data = engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
            data->SetGameConfig(GameConfig::Load());
            auto* game = engine::SceneObject::Create("GameController", &root->transform())->AddComponent<GameController>();
            game->startLevel = level;
            game->startSspLevel = sspLevel;
            engine::SceneObject::Create("UIController", &root->transform())->AddComponent<UIController>();
            if (more) more(root);
            s_Probe = engine::SceneObject::Create("Probe", &root->transform())->AddComponent<BusProbe>();
        });
        engine::SceneManager::LoadScene(name);
    }
};
