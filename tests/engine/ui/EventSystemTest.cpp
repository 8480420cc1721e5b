#include "UiFixture.h"

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiFixture;

namespace {
struct WorldTap : Behaviour {
    int taps = 0;
    void OnPointerDown() override { ++taps; }
};

/// A world box under the whole screen, to see which presses get past the UI.
WorldTap* WorldUnderEverything() {
    auto* o = SceneObject::Create("board");
    o->AddComponent<BoxCollider2D>()->size = {100, 100};
    return o->AddComponent<WorldTap>();
}
} // namespace

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, OverlappingButtonsOnlyTheTopOneHearsTheTap) {
    auto below = MakeButton("below", {540, 960});
    auto above = MakeButton("above", {560, 960}); // later sibling: drawn on top
    auto* board = WorldUnderEverything();
    world.Click(below->button); // its centre lies under the top button
    EXPECT_EQ(above->clicks, 1);
    EXPECT_EQ(below->clicks, 0);
    EXPECT_EQ(board->taps, 0) << "a press a widget took never reaches the world";

    TapCanvas(445, 960); // the part of the lower button left uncovered
    EXPECT_EQ(below->clicks, 1);
    TapCanvas(100, 100); // no widget: the world hears it
    EXPECT_EQ(board->taps, 1);
}

TEST_F(EventSystemTest, AHigherCanvasIsHitFirst) {
    auto low = MakeButton("low", {540, 960});
    auto* top = SceneObject::Create("Top");
    top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->sortingOrder = 5;
    top->AddComponent<CanvasScaler>();
    auto high = MakeButton("high", {540, 960}, {200, 100}, top);
    // The low canvas is created first but draws later in the tree order; order wins.
    root->GetComponent<Canvas>()->sortingOrder = 1;
    world.Click(low->button);
    EXPECT_EQ(high->clicks, 1);
    EXPECT_EQ(low->clicks, 0);
}

TEST_F(EventSystemTest, ADisabledButtonTakesThePressAndDoesNothing) {
    auto b = MakeButton("b", {540, 960});
    auto* board = WorldUnderEverything();
    b->button->SetInteractable(false);
    world.Click(b->button);
    EXPECT_EQ(b->clicks, 0);
    EXPECT_EQ(board->taps, 0);
    b->button->SetInteractable(true);
    world.Click(b->button);
    EXPECT_EQ(b->clicks, 1);
}

TEST_F(EventSystemTest, SwitchedOffNoWidgetHearsPressesAndTheyGoToTheWorld) {
    auto b = MakeButton("b", {540, 960});
    auto* board = WorldUnderEverything();
    events->SetEnabled(false);
    world.Click(b->button);
    EXPECT_EQ(b->clicks, 0);
    EXPECT_EQ(board->taps, 1);
    events->SetEnabled(true);
    world.Click(b->button);
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(board->taps, 1);
}

TEST_F(EventSystemTest, GroupsInactiveObjectsAndLabelsDecideWhatIsHit) {
    auto below = MakeButton("below", {540, 960});
    auto* panel = Widget("panel", root, {540, 960}, {400, 400});
    auto above = MakeButton("above", {200, 200}, {200, 100}, panel);
    auto* group = panel->AddComponent<CanvasGroup>();

    group->blocksRaycasts = false;
    world.Click(above->button);
    EXPECT_EQ(below->clicks, 1) << "a group that does not block lets the press through";

    group->blocksRaycasts = true;
    group->alpha = 0;
    world.Click(above->button);
    EXPECT_EQ(below->clicks, 2) << "an invisible group takes nothing";

    group->alpha = 1;
    group->interactable = false;
    world.Click(above->button);
    EXPECT_EQ(above->clicks, 0) << "a non-interactable group keeps its buttons still";
    EXPECT_EQ(below->clicks, 2) << "and still covers what is beneath";

    group->interactable = true;
    panel->SetActive(false);
    world.Click(above->button);
    EXPECT_EQ(below->clicks, 3) << "inactive objects are not there";

    panel->SetActive(true);
    // A label over the button (decorative by default) must not eat the click.
    auto* label = Widget("label", &above->button->sceneObject(), {100, 50}, {200, 100});
    label->AddComponent<Text>()->text = "Play";
    world.Click(above->button);
    EXPECT_EQ(above->clicks, 1);
    // A graphic set to stop presses covers the button.
    label->GetComponent<Text>()->raycast = Raycast::Stop;
    world.Click(above->button);
    EXPECT_EQ(above->clicks, 1);
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheButtonAndThePressSpringsBack) {
    auto b = MakeButton("b", {540, 960});
    Input::InjectPointerDown({540, 960});
    world.StepFrames(1);
    EXPECT_TRUE(b->button->isPressed());
    world.Step(0.2);
    EXPECT_NEAR(b->button->transform().localScale.x, b->button->pressedScale, 1e-3) << "held down, it stays small";
    Input::InjectPointerMove({540, 400});
    Input::InjectPointerUp({540, 400}); // released away from it
    world.StepFrames(1);
    EXPECT_EQ(b->clicks, 0);
    EXPECT_FALSE(b->button->isPressed());
    world.Step(0.3);
    EXPECT_NEAR(b->button->transform().localScale.x, 1.f, 1e-3);
}
