/*
 * Runs UI tweens against laid-out widgets in a stepped test world and reads the values back. The
 * first test starts several tweens at once on one widget, checks them midway and at the end, then
 * checks a punch and a tween whose widget is destroyed. The second works in canvas coordinates,
 * where the layout has to be forced before positions derived from a parent can be trusted.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

using UiTweensTest = uitest::UiFixture;

TEST_F(UiTweensTest, WidgetValuesReachTheirEndsAndAPunchSettlesBack) {
    auto* o = Widget("w", root, {540, 960}, {100, 100});
    auto& rect = *o->GetComponent<RectTransform>();
    auto* group = o->AddComponent<CanvasGroup>();
    auto* image = o->AddComponent<Image>();
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0;

    UiTweens::AnchorPos(rect, {600, 1000}, 0.3f);
    UiTweens::Fade(*group, 0.25f, 0.3f);
    UiTweens::Fade(*image, 0.5f, 0.3f);
    UiTweens::Fill(*image, 0.8f, 0.3f);
    // Half of the 0.3 s duration. The default ease is not pinned here, so the checks ask only that
    // x lies strictly between 540 and 600.
    world.Step(0.15);
    EXPECT_GT(rect.anchoredPosition.x, 540);
    EXPECT_LT(rect.anchoredPosition.x, 600);
    // 0.35 s in total, past the end, so each value must sit on its target.
    world.Step(0.2);
    EXPECT_NEAR(rect.anchoredPosition.x, 600, 1e-3);
    EXPECT_NEAR(rect.anchoredPosition.y, 1000, 1e-3);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(image->fillAmount, 0.8f, 1e-4);

    UiTweens::PunchAnchorPos(rect, {40, 0}, 0.5f, 8, 0.5f);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        world.StepFrames(1);
        // Measured from 600, where the previous tween left the widget.
        widest = std::max(widest, std::fabs(rect.anchoredPosition.x - 600));
    }
    EXPECT_GT(widest, 10) << "it swings out";
    world.Step(0.2);
    EXPECT_NEAR(rect.anchoredPosition.x, 600, 1e-3) << "and ends where it started";

    // Lasts 1 s, so it is still running when its widget is destroyed; rect dangles after that and
    // must not be read.
    UiTweens::AnchorPosY(rect, 0, 1.f);
    SceneObject::Destroy(o);
    world.Step(1.2); // the tween dies with its widget and touches nothing
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiTweensTest, AWidgetMovesToACanvasPointWhateverItsAnchorsAndPivot) {
    // A panel off the corner, and inside it a widget anchored top-right with its pivot at its corner.
    auto* panel = Widget("panel", root, {700, 1200}, {400, 300});
    auto* o = SceneObject::Create("coin", &panel->transform());
    auto& rect = *o->AddComponent<RectTransform>();
    rect.Place({1, 1}, {50, 50}, {-10, -10}, {0, 0});
    Canvas::ForceLayout();
    // The panel spans 400 x 300 around (700, 1200), so its top-right corner is (900, 1350); the
    // offset of -10 on both axes gives (890, 1340).
    EXPECT_NEAR(rect.pivotPosition().x, 890, 1e-3);
    EXPECT_NEAR(rect.pivotPosition().y, 1340, 1e-3);

    rect.SetPivotPosition({100, 200});
    EXPECT_NEAR(rect.pivotPosition().x, 100, 1e-3) << "read back before any layout";
    Canvas::ForceLayout();
    EXPECT_NEAR(rect.worldRect().x, 100, 1e-3) << "the laid-out pivot corner is there";
    EXPECT_NEAR(rect.worldRect().y, 200, 1e-3);

    // Linear makes the midpoint predictable: from x 100 to 300, half the time gives 200, with some
    // slack for whole frames.
    UiTweens::Move(rect, {300, 400}, 0.3f).SetEase(Ease::Linear);
    world.Step(0.15);
    EXPECT_NEAR(rect.pivotPosition().x, 200, 8) << "half way";
    world.Step(0.2);
    EXPECT_NEAR(rect.pivotPosition().x, 300, 1e-3);
    EXPECT_NEAR(rect.pivotPosition().y, 400, 1e-3);
}
