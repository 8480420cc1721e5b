#pragma once
// Receivers and scene helpers shared by the core tests: a controller that
// records every call it gets into one journal, so order across receivers
// can be checked.
#include "core/EventController.h"
#include "core/IConsentGate.h"
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventFixedUpdate.h"
#include "core/IEventLateUpdate.h"
#include "core/IEventListener.h"
#include "core/IEventPauseApp.h"
#include "core/IEventQuitApp.h"
#include "core/IEventStart.h"
#include "core/IEventUpdate.h"
#include "core/StaticObjectsContainer.h"

#include "engine/core/Log.h"
#include "support/LogCapture.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace coretest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public Kelvo::_BaseBehaviour,
              public Kelvo::IController,
              public Kelvo::IEventListener,
              public Kelvo::IEventAwake,
              public Kelvo::IEventStart,
              public Kelvo::IEventUpdate,
              public Kelvo::IEventFixedUpdate,
              public Kelvo::IEventLateUpdate,
              public Kelvo::IEventPauseApp,
              public Kelvo::IEventQuitApp {
public:
    std::string tag;
    bool located = false;
    int updates = 0;
    float lastUpdateStep = 0;
    float lastFixedStep = 0;
    std::function<void(std::string_view, Kelvo::EventParam&)> onEvent;

    void LocateController() override {
        located = true;
        Kelvo::Controllers::Add<Probe>(this);
    }
    bool IsActive() const override { return sceneObject().activeInHierarchy(); }
    void OnEventRaise(std::string_view gameEvent, Kelvo::EventParam param) override {
        Journal().push_back(tag + ":" + std::string(gameEvent));
        if (onEvent) onEvent(gameEvent, param);
    }
    void BehaviourAwake() override { Journal().push_back(tag + ".awake"); }
    void BehaviourStart() override { Journal().push_back(tag + ".start"); }
    void BehaviourUpdate(float dt) override {
        ++updates;
        lastUpdateStep = dt;
        Journal().push_back(tag + ".update");
    }
    void BehaviourFixedUpdate(float dt) override {
        lastFixedStep = dt;
        Journal().push_back(tag + ".fixed");
    }
    void BehaviourLateUpdate(float) override { Journal().push_back(tag + ".late"); }
    void BehaviourPauseApp(bool isPause) override { Journal().push_back(tag + (isPause ? ".pause" : ".resume")); }
    void BehaviourQuitApp() override { Journal().push_back(tag + ".quit"); }
};

inline Probe* AddProbe(const std::string& tag, engine::Transform* parent, bool active = true) {
    auto* o = engine::SceneObject::Create(tag, parent, active);
    auto* p = o->AddComponent<Probe>();
    p->tag = tag;
    return p;
}

inline Kelvo::EventController* AddEventController(const std::string& name = "EventController", bool dontDestroy = false) {
    auto* o = engine::SceneObject::Create(name);
    auto* ec = o->AddComponent<Kelvo::EventController>();
    ec->m_IsDontDestroy = dontDestroy;
    return ec;
}

/// A container whose controllers sit under a child node, as authored.
inline engine::Transform* AddStaticContainer(const std::string& name = "StaticObjects") {
    auto* o = engine::SceneObject::Create(name);
    auto* parent = engine::SceneObject::Create("Controllers", &o->transform());
    o->AddComponent<Kelvo::StaticObjectsContainer>()->staticControllersParent = parent;
    return &parent->transform();
}

inline void LoadScene(const std::string& name, std::function<void()> build) {
    engine::SceneManager::Register(name, [build](engine::Scene&) { build(); });
    engine::SceneManager::LoadScene(name);
}

/// Entries of the journal that end with suffix, in order.
inline std::vector<std::string> Entries(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
}

inline bool Has(const std::string& entry) {
    return std::find(Journal().begin(), Journal().end(), entry) != Journal().end();
}

using LogCapture = ::LogCapture;

/// A consent step that answers when the test says so.
class FakeConsentGate : public engine::Behaviour, public Kelvo::IConsentGate {
public:
    std::function<void()> pending;
    int asked = 0;
    void ObtainConsent(std::function<void()> onComplete) override {
        ++asked;
        pending = std::move(onComplete);
    }
};

} // namespace coretest
