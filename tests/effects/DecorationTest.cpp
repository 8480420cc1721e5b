// The decorative components on the virtual clock.
#include "support/TestWorld.h"

#include "effects/LoopFrames.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {
// Gives each test its own TestWorld and an empty scene, so the objects a test steps are the ones
// it made itself.
class Decoration : public ::testing::Test {
protected:
    TestWorld world;
    void SetUp() override {
        engine::SceneManager::Register("Decoration", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Decoration");
    }
};
} // namespace

TEST_F(Decoration, LoopFramesShowsEachFrameInTurnAtItsRate) {
    auto* o = engine::SceneObject::Create("Sparkle");
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    // The same frames on a widget's image, in step with the sprite.
    auto* image = o->AddComponent<engine::Image>();
    auto* loop = o->AddComponent<LoopFrames>();
    loop->fps = 10;
    for (int i = 0; i < 4; ++i) loop->listFrames.push_back(engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1)));
    std::vector<int> shown;
    std::vector<double> at;
    std::shared_ptr<engine::Sprite> last;
    // Stops after six picture changes or 100 frames, so an animation that stands still ends in a
    // failed comparison instead of an endless loop.
    for (int f = 0; f < 100 && shown.size() < 6; ++f) {
        world.StepFrames(1);
        ASSERT_EQ(image->sprite, r->sprite);
        // Only changes are recorded. Since last starts as null, the first picture counts as a
        // change too, and its time is the base for the first interval.
        if (r->sprite != last) {
            last = r->sprite;
            for (int i = 0; i < 4; ++i)
                if (loop->listFrames[i] == last) shown.push_back(i);
            at.push_back(engine::Time::time);
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    for (size_t i = 1; i < at.size(); ++i) {
        // At 10 fps a picture lasts 0.1 s. A change can only land on a frame of the 60 Hz clock,
        // so it may come up to 1/60 s late, giving about 0.1 to 0.117 s; 1e-6 absorbs rounding.
        EXPECT_GE(at[i] - at[i - 1], 0.1 - 1e-6);
        EXPECT_LE(at[i] - at[i - 1], 0.1 + 1.0 / 60 + 1e-6);
    }
}

TEST_F(Decoration, LoopFramesWithoutFramesOrWithoutARateStandsStill) {
    int warnings = 0;
    // find(...) == 0 accepts only messages that begin with the component's name. The lambda holds
    // a reference to the local counter, so the listener has to be removed before this test
    // returns.
    int id = engine::Log::AddListener([&](const std::string& m, const std::string&, engine::LogType t, double) {
        warnings += t == engine::LogType::Warning && m.find("LoopFrames") == 0;
    });
    auto* o = engine::SceneObject::Create("Still");
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    auto* loop = o->AddComponent<LoopFrames>();
    world.Step(0.5); // no frames: nothing, no complaint
    // With a frame in the list, the zero rate is now the only thing that keeps the loop still. The
    // half second spans many frames, so a warning repeated per frame would push the count past 1.
    loop->fps = 0;
    loop->listFrames.push_back(engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1)));
    world.Step(0.5);
    engine::Log::RemoveListener(id);
    EXPECT_EQ(r->sprite, nullptr);
    EXPECT_EQ(warnings, 1) << "said once, not every frame";

    // 30 fps on 60 frames a second: a new picture every second frame, not every frame.
    loop->fps = 30;
    loop->listFrames.push_back(engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1)));
    int changes = 0;
    auto previous = r->sprite;
    for (int f = 0; f < 20; ++f) {
        world.StepFrames(1);
        changes += r->sprite != previous;
        previous = r->sprite;
    }
    // Twenty frames at two per picture make ten changes; nine are accepted because the phase at
    // the start may push one outside the window.
    EXPECT_GE(changes, 9);
    EXPECT_LE(changes, 10);
}

TEST_F(Decoration, AutoRotateTurnsAtItsRateAndGroupPositionSpacesEvenly) {
    auto* spinner = engine::SceneObject::Create("Spinner")->AddComponent<AutoRotate>();
    spinner->rotateVector = {0, 0, 90};
    world.Step(1.0);
    // One frame turns 90 / 60 = 1.5 degrees, so half a degree of slack still catches a lost or
    // extra frame.
    EXPECT_NEAR(spinner->transform().localRotation, 90.f, 0.5f);

    auto* row = engine::SceneObject::Create("Row")->AddComponent<GroupPosition>();
    for (int i = 0; i < 3; ++i) engine::SceneObject::Create("Item", &row->transform());
    row->transform().GetChild(0)->localPosition = {-2, 1, 0};
    // The middle item starts well off the line between its neighbours, so it reaches {1, 2, 0},
    // halfway from {-2, 1, 0} to {4, 3, 0}, only if SetEqualDistance moves it.
    row->transform().GetChild(1)->localPosition = {7, 7, 0};
    row->transform().GetChild(2)->localPosition = {4, 3, 0};
    // Fills transforms from the children, the list SetEqualDistance works on, so it has to run
    // first.
    row->AddGroupChilds();
    ASSERT_EQ(row->transforms.size(), 3u);
    row->SetEqualDistance();
    EXPECT_EQ(row->transforms[1]->transform().position(), (engine::Vector3{1, 2, 0})) << "the midpoint";
    EXPECT_EQ(row->transforms[2]->transform().position(), (engine::Vector3{4, 3, 0}));
    row->transforms.resize(1);
    row->SetEqualDistance(); // one entry: nothing
    EXPECT_EQ(row->transforms[0]->transform().position(), (engine::Vector3{-2, 1, 0}));
}
