// The game flow's small pieces on their own objects: the combo widget, the
// real-time resume check and the fade after a companion switch.
#include "support/TestWorld.h"

#include "core/Pool.h"
#include "game/ComboCounter.h"
#include "game/GamePlayGroup.h"
#include "game/ResumeChecker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// Builds just the group and a combo widget with its three children, with no game scene. The group
// is put in the InGame state, because the combo timer stands still outside it.
class GameWidgets : public ::testing::Test {
protected:
    TestWorld world;
    GamePlayGroup* gameplay = nullptr;
    ComboCounter* combo = nullptr;

    void SetUp() override {
        Pool::ClearAll();
        gameplay = engine::SceneObject::Create("GamePlayGroup")->AddComponent<GamePlayGroup>();
        gameplay->LocateGroup();
        gameplay->SetGameState(GameState::InGame);
        // Created inactive, so the image and text references are in place before the widget can be
        // shown. The flash starts inactive as well.
        auto* widget = engine::SceneObject::Create("Combo", nullptr, false);
        combo = widget->AddComponent<ComboCounter>();
        combo->imageFill = engine::SceneObject::Create("Fill", &widget->transform())->AddComponent<engine::Image>();
        combo->imageFlash = engine::SceneObject::Create("Flash", &widget->transform(), false)->AddComponent<engine::Image>();
        combo->textInfo = engine::SceneObject::Create("Text", &widget->transform())->AddComponent<engine::Text>();
        world.StepFrames(1);
    }
};

} // namespace

// The combo lasts 12 s, so 11 s apart falls inside and 13 s outside. A late completion starts a
// new count at 1 instead of adding to the old one.
TEST_F(GameWidgets, ASecondCompletionWithinTheTimeShowsTheCombo) {
    struct Case {
        double apart;
        int count;
        bool shown;
    };
    for (const Case c : {Case{11, 2, true}, Case{13, 1, false}}) {
        SCOPED_TRACE(c.apart);
        combo->ResetCombo();
        combo->IncreaseCombo();
        EXPECT_FALSE(combo->sceneObject().activeSelf()) << "one completion only arms the combo";
        world.Step(c.apart);
        combo->IncreaseCombo();
        EXPECT_EQ(combo->currentCount, c.count);
        EXPECT_EQ(combo->sceneObject().activeSelf(), c.shown);
    }
    // The last case ended at count 1, so the label reads x1 even though the widget is hidden. The
    // text follows the count itself, as the two quick completions below show with x2.
    EXPECT_EQ(combo->textInfo->text, "COMBO x1");
    combo->ResetCombo();
    combo->IncreaseCombo();
    combo->IncreaseCombo();
    EXPECT_EQ(combo->textInfo->text, "COMBO x2");
    EXPECT_FLOAT_EQ(combo->imageFill->fillAmount, 1.f);
    EXPECT_TRUE(combo->imageFlash->sceneObject().activeSelf()) << "the effect flashes";
    // Longer than the flash lasts; the flash object has to switch itself off again.
    world.Step(0.6);
    EXPECT_FALSE(combo->imageFlash->sceneObject().activeSelf());
}

// The timer is followed through one life: 12 s less 2 gives 10, a freeze of 3 s and a result
// screen of 2 s take nothing, and one running second gives 9.
TEST_F(GameWidgets, TheComboTimerRunsOnlyInGameAndUnfrozen) {
    combo->IncreaseCombo();
    // The second completion brings the combo on screen and sets the full 12 s again, so the fill
    // after 2 s is 10 / 12.
    combo->IncreaseCombo();
    world.Step(2);
    EXPECT_NEAR(combo->currentTime, 10.f, 0.05f);
    EXPECT_NEAR(combo->imageFill->fillAmount, 10.f / 12.f, 0.01f);

    combo->SetIsFreeze(true);
    EXPECT_LT(combo->imageFill->color.r, 1.f) << "gray while frozen";
    world.Step(3);
    EXPECT_NEAR(combo->currentTime, 10.f, 0.05f);
    combo->SetIsFreeze(false);
    EXPECT_FLOAT_EQ(combo->imageFill->color.r, 1.f);
    world.Step(1);
    EXPECT_NEAR(combo->currentTime, 9.f, 0.05f) << "it goes on from where it stopped";

    gameplay->SetGameState(GameState::Win);
    world.Step(2);
    EXPECT_NEAR(combo->currentTime, 9.f, 0.05f) << "a result screen stops it";
    gameplay->SetGameState(GameState::InGame);
    // More than the 9 s left, so the count drops to 0 and the widget hides.
    world.Step(9.5);
    EXPECT_EQ(combo->currentCount, 0);
    EXPECT_FALSE(combo->sceneObject().activeSelf()) << "the combo broke";
}

TEST_F(GameWidgets, TheResumeCheckRunsOnlyTheLastArmedActionAndNoneWhenStopped) {
    auto* checker = engine::SceneObject::Create("Resume")->AddComponent<ResumeChecker>();
    int first = 0, second = 0;
    checker->StartPause([&] { ++first; });
    world.Step(0.5);
    checker->Stop();
    // Well past the delay, so an action that survived Stop would have shown up.
    world.Step(2);
    EXPECT_EQ(first, 0);

    checker->StartPause([&] { ++first; });
    world.Step(0.5);
    checker->StartPause([&] { ++second; });
    // Now 1.2 s after the first arming but only 0.7 s after the second. If the first were still
    // counting, first would be 1 by the end of the test.
    world.Step(0.7);
    EXPECT_EQ(second, 0) << "a second arming starts the time again";
    // 1.2 s after the second arming, so its action has run by now.
    world.Step(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    world.Step(2);
    EXPECT_EQ(second, 1) << "once";

    // Real time: a stopped game clock does not hold it up.
    engine::Time::timeScale = 0;
    checker->StartPause([&] { ++second; });
    world.Step(1.1);
    // The time scale is global and has to be put back, or it would stop the clock for whatever
    // runs next.
    engine::Time::timeScale = 1;
    EXPECT_EQ(second, 2);
}

// The fade must end at the alpha a sprite was given, not at 1 and not at the value a running fade
// has reached. A restart that took the current alpha as its target would leave half below 0.5.
TEST_F(GameWidgets, TheShowUpFadeEndsAtEachSpritesOwnAlphaEvenWhenRestarted) {
    auto* half = engine::SceneObject::Create("Half")->AddComponent<engine::SpriteRenderer>();
    half->color.a = 0.5f;
    auto* full = engine::SceneObject::Create("Full")->AddComponent<engine::SpriteRenderer>();
    int checks = 0;
    // The callback stands for the win check that follows a switch. Both runs add one, and the
    // replaced run must still deliver its own, hence 2.
    gameplay->RunTweenShowUp({half, full}).AppendCallback([&] { ++checks; });
    world.StepFrames(2);
    EXPECT_LT(half->color.a, 0.5f);
    // A second switch while the first fade runs.
    gameplay->RunTweenShowUp({half, full}).AppendCallback([&] { ++checks; });
    world.Step(1);
    EXPECT_FLOAT_EQ(half->color.a, 0.5f);
    EXPECT_FLOAT_EQ(full->color.a, 1.f);
    EXPECT_EQ(checks, 2) << "the first fade's win check still ran";
}
