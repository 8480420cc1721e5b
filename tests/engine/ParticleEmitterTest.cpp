// The particle emitter on the virtual clock: bursts, child systems, stop,
// rewind, the end of a run, and what reaches the draw list.
#include "support/TestWorld.h"

#include "engine/core/Camera.h"
#include "engine/core/ParticleEmitter.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Gives each test a camera, a root emitter and a child emitter below it, both configured but not
// yet playing. The emitters are made after the scene load and belong to the world, so the fixture
// holds plain pointers.
class Particles : public ::testing::Test {
protected:
    TestWorld world;
    ParticleEmitter* root = nullptr;
    ParticleEmitter* child = nullptr;

    void SetUp() override {
        SceneManager::Register("Particles", [](Scene&) {
            SceneObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 5;
        });
        SceneManager::LoadScene("Particles");
        // A fixed seed makes the random part of each particle's birth the same on each run.
        Random::InitState(11);
        root = SceneObject::Create("Burst")->AddComponent<ParticleEmitter>();
        // Each burst pairs a time within the cycle with a particle count, here 20 at the very
        // start.
        root->bursts = {{0.f, 20}};
        // Equal bounds leave no spread, so all root particles die at the same age and the tests
        // can count on exact numbers.
        root->startLifetime = {1.f, 1.f};
        root->gravity = {0, -10};
        child = SceneObject::Create("Sparks", &root->transform())->AddComponent<ParticleEmitter>();
        child->bursts = {{0.f, 5}, {0.5f, 5}};
        child->startLifetime = {0.3f, 0.3f};
        world.StepFrames(1);
    }
};
} // namespace

TEST_F(Particles, ABurstPlaysWithItsChildSystemsAndEnds) {
    EXPECT_FALSE(root->IsPlaying());
    root->transform().localPosition = {2, 1, 0};
    root->Play();
    world.StepFrames(1);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_TRUE(child->IsPlaying()) << "child systems play with their parent";
    EXPECT_EQ(root->particles().size(), 20u);
    // ParticleCount takes in the child systems, 20 + 5, while particles() holds just the emitter's
    // own.
    EXPECT_EQ(root->ParticleCount(), 25);
    // Born at the emitter (circle of radius 0.1), then falling.
    for (const auto& p : root->particles()) EXPECT_LT(Vector3::Distance(p.position, {2, 1, 0}), 0.5f);

    // The first sparks live 0.3 s and are gone by now, and the burst at 0.5 s has come. Five
    // sparks therefore means the old ones were removed, not that the second burst failed.
    world.Step(0.5);
    EXPECT_EQ(child->particles().size(), 5u) << "the first sparks died, the second burst came";
    // Brings the total to about 1.1 s, past the root particles' lifetime of 1 s.
    world.Step(0.6);
    EXPECT_TRUE(root->particles().empty());
    EXPECT_FALSE(root->IsPlaying()) << "a run without loop ends when its particles are gone";
}

TEST_F(Particles, StopClearsAndRewindStartsTheCycleOver) {
    root->Play();
    world.StepFrames(1);
    root->Stop();
    EXPECT_EQ(root->ParticleCount(), 0);
    EXPECT_FALSE(root->IsPlaying());

    root->Play();
    world.Step(0.4);
    EXPECT_GT(root->time(), 0.3f);
    // Clears the particles and the clock but leaves the system playing, so the next frame emits
    // again without another Play.
    root->Rewind();
    EXPECT_EQ(root->time(), 0.f);
    EXPECT_EQ(root->ParticleCount(), 0);
    world.StepFrames(1);
    EXPECT_EQ(root->particles().size(), 20u) << "the burst at time 0 fires again";

    ParticleEmitter* looping = SceneObject::Create("Loop")->AddComponent<ParticleEmitter>();
    looping->loop = true;
    looping->duration = 0.25f;
    looping->bursts = {{0.f, 3}};
    looping->startLifetime = {5.f, 5.f};
    // Passing false plays this emitter without its child systems.
    looping->Play(false);
    // One second holds four cycles of 0.25 s with 3 particles each, 12 in all. The lifetime of 5 s
    // keeps the early ones alive to be counted.
    world.Step(1.0);
    EXPECT_EQ(looping->particles().size(), 12u) << "a looping system bursts every cycle";
}

TEST_F(Particles, LivingParticlesReachTheDrawListAndFadeOut) {
    // Builds a frame before anything plays, as a baseline for the draw list, so the test doesn't
    // depend on what else the scene draws.
    world.app().BuildFrame(1080, 1920);
    size_t before = world.app().lastDrawList().size();
    root->colors = {Color{1, 0, 0, 1}};
    root->fadeOutStart = 0.5f;
    root->Play(false);
    world.StepFrames(1);
    world.app().BuildFrame(1080, 1920);
    EXPECT_EQ(world.app().lastDrawList().size(), before + 20);
    for (const auto& p : root->particles()) EXPECT_FLOAT_EQ(p.color.a, 1.f);
    // Alpha stays at 1 until half of the lifetime and then falls evenly to 0. At age 0.75 of 1 it
    // is (1 - 0.75) / (1 - 0.5) = 0.5; the tolerance absorbs the frame already stepped.
    world.Step(0.75);
    for (const auto& p : root->particles()) EXPECT_NEAR(p.color.a, 0.5f, 0.05f);

    root->sceneObject().SetActive(false);
    world.app().BuildFrame(1080, 1920);
    EXPECT_EQ(world.app().lastDrawList().size(), before) << "a hidden system draws nothing";
}
