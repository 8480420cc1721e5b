#pragma once
// The event controller in the frame benchmark: a scene with one controller and
// N update receivers beneath it, so a frame pays for the receiver-list dispatch
// (one liveness and one IsActive() test per receiver, no allocation).
//
//   engine::App app;
//   Kelvo::EventController* ec = KelvoBench::LoadFrameEventsScene(1000);
//   for (auto _ : state) app.Frame();          // the whole frame
//   for (auto _ : state) ec->Update();         // the dispatch alone
//   benchmark::DoNotOptimize(KelvoBench::FrameEventsWork());
#include "core/EventController.h"
#include "core/IEventLateUpdate.h"
#include "core/IEventUpdate.h"

#include "engine/core/Scene.h"

#include <string>

namespace KelvoBench {

inline double& FrameEventsWork() {
    static double work = 0;
    return work;
}

class FrameEventsReceiver : public Kelvo::_BaseBehaviour, public Kelvo::IEventUpdate, public Kelvo::IEventLateUpdate {
public:
    bool IsActive() const override { return sceneObject().activeInHierarchy(); }
    void BehaviourUpdate(float deltaTime) override { FrameEventsWork() += deltaTime; }
    void BehaviourLateUpdate(float deltaTime) override { FrameEventsWork() -= deltaTime * 0.5; }
};

/// Registers and loads (single load) the scene: an event controller whose
/// children are `receivers` update receivers. Needs a running engine::App.
inline Kelvo::EventController* LoadFrameEventsScene(int receivers, const std::string& sceneName = "FrameEvents") {
    engine::SceneManager::Register(sceneName, [receivers](engine::Scene&) {
        auto* root = engine::SceneObject::Create("EventController");
        root->AddComponent<Kelvo::EventController>();
        for (int i = 0; i < receivers; ++i)
            engine::SceneObject::Create("Receiver", &root->transform())->AddComponent<FrameEventsReceiver>();
    });
    engine::SceneManager::LoadScene(sceneName);
    return Kelvo::EventController::Instance();
}

} // namespace KelvoBench
