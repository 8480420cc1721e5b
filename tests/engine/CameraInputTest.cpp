/*
 * Checks the conversions between screen, world and viewport points, the distance queries of a box
 * collider, and which behaviour a tap reaches. Each test builds a TestWorld, then a camera with a
 * half height of 10 units, then its boxes. Taps go in as world coordinates, and each hit raises
 * the counter of one Tappable. The counters run on through a test, so a later expectation includes
 * the earlier taps.
 */
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/TapRouter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Tappable : Behaviour {
    int taps = 0;
    void OnPointerDown() override { ++taps; }
};
} // namespace

TEST(Camera, ScreenWorldAndViewportConversionsAgree) {
    TestWorld world;
    auto* cam = SceneObject::Create("cam")->AddComponent<Camera>();
    cam->orthographicSize = 10;
    cam->transform().localPosition = {2, 3, -10};
    // 1080x1920: half height 10 units -> 96 px per unit.
    Vector3 centre = cam->ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(centre.x, 2, 1e-4);
    EXPECT_NEAR(centre.y, 3, 1e-4);
    // Pixel y grows downwards while world y grows upwards, so pixel row 0 is the top edge: 3 + 10
    // = 13. The left edge lies 540 / 96 = 5.625 units from the centre, which gives x = -3.625.
    Vector3 topLeft = cam->ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(topLeft.y, 13, 1e-4);
    EXPECT_NEAR(topLeft.x, 2 - 10 * 1080.f / 1920.f, 1e-4);
    // The round trip must give back the point it started from. World (4, 1) is 2 units right of
    // and 2 below the centre, so it passes through pixel (732, 1152).
    Vector2 back = cam->WorldToScreenPoint({4, 1, 0});
    Vector3 again = cam->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 4, 1e-4);
    EXPECT_NEAR(again.y, 1, 1e-4);
    // Viewport y is 1 at the top edge, so it runs against pixel y, which is 0 there.
    Vector2 vp = cam->WorldToViewportPoint({2, 13, 0});
    EXPECT_NEAR(vp.y, 1, 1e-5);
}

TEST(BoxCollider2D, ClosestPointDistanceAndTopMostTap) {
    TestWorld world;
    SceneObject::Create("cam")->AddComponent<Camera>()->orthographicSize = 10;
    auto* below = SceneObject::Create("below");
    auto* boxA = below->AddComponent<BoxCollider2D>();
    boxA->size = {2, 2};
    auto* a = below->AddComponent<Tappable>();
    below->AddComponent<SpriteRenderer>()->sortingOrder = 0;
    auto* above = SceneObject::Create("above");
    above->transform().localPosition = {1, 0, 0};
    above->AddComponent<BoxCollider2D>()->size = {2, 2};
    auto* b = above->AddComponent<Tappable>();
    above->AddComponent<SpriteRenderer>()->sortingOrder = 5;

    // The box spans -1..1 on both axes. Each coordinate is clamped by itself: x goes from 3 to 1,
    // and y stays at 0.5 because it is already inside.
    EXPECT_EQ(boxA->ClosestPoint({3, 0.5f}), (Vector2{1, 0.5f}));
    EXPECT_FLOAT_EQ(boxA->Distance({3, 0}), 2.f);
    EXPECT_FLOAT_EQ(boxA->Distance({0.2f, 0.2f}), 0.f);

    world.TapWorld(0.5f, 0); // both boxes contain it; the higher order wins
    EXPECT_EQ(b->taps, 1);
    EXPECT_EQ(a->taps, 0);
    world.TapWorld(-0.5f, 0);
    EXPECT_EQ(a->taps, 1);
    // Disabling the collider alone is enough to stop the taps, although the Tappable on the same
    // object stays enabled.
    boxA->SetEnabled(false);
    world.TapWorld(-0.5f, 0);
    EXPECT_EQ(a->taps, 1);
}

TEST(TapRouter, NearestBoxInReachTakesThePressAndTheUiLayerComesFirst) {
    TestWorld world;
    SceneObject::Create("cam")->AddComponent<Camera>()->orthographicSize = 10;
    auto make = [](const char* name, float x, float reach) {
        auto* o = SceneObject::Create(name);
        o->transform().localPosition = {x, 0, 0};
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {1, 1};
        // A reach of 0 limits the box to taps inside it; a reach of 1 also accepts taps up to one
        // unit from its edge.
        box->pickDistance = reach;
        return o->AddComponent<Tappable>();
    };
    auto* left = make("left", -2, 1.0f);  // spans -2.5..-1.5
    auto* right = make("right", 2, 1.0f); // spans 1.5..2.5
    auto* inner = make("inner", 0, 0);    // spans -0.5..0.5, inside only

    world.TapWorld(-1.2f, 0); // 0.3 from left, 0.7 from inner's edge but inner needs a hit
    EXPECT_EQ(left->taps, 1);
    world.TapWorld(1.0f, 0); // 0.5 from right and from inner: inner is out of reach outside
    EXPECT_EQ(right->taps, 1);
    EXPECT_EQ(inner->taps, 0);
    world.TapWorld(0, 0);
    EXPECT_EQ(inner->taps, 1);
    world.TapWorld(0, 5); // far from everything
    EXPECT_EQ(left->taps + right->taps + inner->taps, 3);

    int uiPresses = 0;
    // The handler gets pixels and returns true to keep the press from the world. It is asked first
    // on each tap, so it counts presses that it then lets through.
    TapRouter::SetUiLayer([&](Vector2 screen) {
        ++uiPresses;
        return screen.y < 960; // the upper half of the screen is a widget
    });
    // World y 5 is pixel row 960 - 5 * 96 = 480, inside the widget. The next tap at y -0.2 is row
    // 979.2, so it goes on to the left box.
    world.TapWorld(-2, 5); // upper half: the UI takes it, the world never hears it
    world.TapWorld(-2, -0.2f);
    EXPECT_EQ(uiPresses, 2);
    EXPECT_EQ(left->taps, 2);
}

TEST(TapRouter, EquidistantBoxesGoToTheEarliest) {
    TestWorld world;
    SceneObject::Create("cam")->AddComponent<Camera>()->orthographicSize = 10;
    std::vector<Tappable*> t;
    for (float x : {-1.f, 1.f}) {
        auto* o = SceneObject::Create("t");
        o->transform().localPosition = {x, 0, 0};
        o->AddComponent<BoxCollider2D>()->pickDistance = 1;
        t.push_back(o->AddComponent<Tappable>());
    }
    // The tap is equally far from both boxes, so distance can't decide and the box created first
    // has to win.
    world.TapWorld(0, 0);
    EXPECT_EQ(t[0]->taps, 1);
    EXPECT_EQ(t[1]->taps, 0);
}
