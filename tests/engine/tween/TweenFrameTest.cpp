// Tweens inside the App's frame: its clocks drive them, and an object
// destroyed during Update takes its tweens along before the frame's free.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct DestroysOnFrame : Behaviour {
    SceneObject* victim = nullptr;
    int frame = 0, at = 0;
    void Update() override {
        if (++frame == at) SceneObject::Destroy(victim);
    }
};
} // namespace

TEST(TweensInTheFrame, FollowTheAppClocksAndDieWithObjectsDestroyedInUpdate) {
    TestWorld world;
    SceneObject* scaled = SceneObject::Create("Scaled");
    SceneObject* unscaled = SceneObject::Create("Unscaled");
    SceneObject* doomed = SceneObject::Create("Doomed");
    int doomedCalls = 0;
    Tweens::Move(scaled->transform(), {1, 0, 0}, 0.5f);
    Tweens::Move(unscaled->transform(), {1, 0, 0}, 0.5f).SetUpdate(true);
    Tweens::Move(doomed->transform(), {1, 0, 0}, 0.5f)
        .SetUpdate(true)
        .OnComplete([&] { ++doomedCalls; })
        .OnKill([&] { ++doomedCalls; });
    auto* killer = SceneObject::Create("Killer")->AddComponent<DestroysOnFrame>();
    killer->victim = doomed;
    killer->at = 30; // the frame in which the move would have ended

    Time::timeScale = 0;
    world.Step(0.5);
    EXPECT_EQ(scaled->transform().position().x, 0);
    EXPECT_EQ(unscaled->transform().position().x, 1);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1); // the scaled move waits

    Time::timeScale = 1;
    world.Step(0.5);
    EXPECT_EQ(scaled->transform().position().x, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
