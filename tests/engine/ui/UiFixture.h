#pragma once
// A canvas at the reference resolution on a 1080x1920 screen, with an event
// system and a world camera, and builders for plain widgets.
#include "support/TestWorld.h"

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace uitest {

struct UiFixture : ::testing::Test {
    TestWorld world;
    engine::SceneObject* root = nullptr;
    engine::EventSystem* events = nullptr;

    void SetUp() override {
        engine::SceneObject::Create("cam")->AddComponent<engine::Camera>()->orthographicSize = 10;
        root = engine::SceneObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>();
        events = engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    static engine::SceneObject* Widget(const char* name, engine::SceneObject* parent, engine::Vector2 centre,
                                       engine::Vector2 size) {
        auto* o = engine::SceneObject::Create(name, &parent->transform());
        o->AddComponent<engine::RectTransform>()->Place({0, 0}, size, centre);
        return o;
    }
    struct Counted {
        engine::Button* button;
        int clicks = 0;
    };
    /// A button with a click counter, centred at `centre` (canvas units from bottom-left).
    std::unique_ptr<Counted> MakeButton(const char* name, engine::Vector2 centre, engine::Vector2 size = {200, 100},
                                        engine::SceneObject* parent = nullptr) {
        auto c = std::make_unique<Counted>();
        auto* o = Widget(name, parent ? parent : root, centre, size);
        o->AddComponent<engine::Image>();
        c->button = o->AddComponent<engine::Button>();
        Counted* raw = c.get();
        c->button->onClick.AddListener([raw] { ++raw->clicks; });
        return c;
    }
    /// A tap at a canvas point (the canvas is 1080x1920 units on a 1080x1920 screen, y up).
    void TapCanvas(float x, float y) { world.TapScreen(x, 1920 - y); }
};

} // namespace uitest
