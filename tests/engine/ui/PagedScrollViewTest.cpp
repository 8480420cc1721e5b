#include "UiFixture.h"

#include "engine/core/Input.h"
#include "engine/ui/PagedScrollView.h"

using namespace engine;

namespace {
struct ScrollFixture : uitest::UiFixture {
    PagedScrollView* scroll = nullptr;
    std::unique_ptr<Counted> onFirstPage;
    std::vector<int> changes;

    void SetUp() override {
        UiFixture::SetUp();
        auto* viewport = Widget("viewport", root, {540, 960}, {800, 600});
        scroll = viewport->AddComponent<PagedScrollView>();
        auto* content = Widget("content", viewport, {0, 0}, {10, 10});
        scroll->content = content->GetComponent<RectTransform>();
        for (int i = 0; i < 3; ++i) Widget("page", content, {0, 0}, {10, 10});
        // A button in the middle of the first page.
        onFirstPage = MakeButton("buy", {400, 300}, {300, 200}, &content->transform().GetChild(0)->sceneObject());
        scroll->onPageChanged.AddListener([this](int p) { changes.push_back(p); });
    }
    /// Drags from a canvas point by dx over `frames` frames, then lets go.
    void Drag(Vector2 from, float dx, int frames) {
        auto screen = [](Vector2 c) { return Vector2{c.x, 1920 - c.y}; };
        Input::InjectPointerDown(screen(from));
        world.StepFrames(1);
        for (int i = 1; i <= frames; ++i) {
            Input::InjectPointerMove(screen({from.x + dx * i / frames, from.y}));
            world.StepFrames(1);
        }
        Input::InjectPointerUp(screen({from.x + dx, from.y}));
        world.StepFrames(1);
    }
};
} // namespace

TEST_F(ScrollFixture, PagesAreViewportWideAndAPressedButtonLosesItsPressOnADrag) {
    Canvas::ForceLayout();
    EXPECT_EQ(scroll->pageCount(), 3);
    auto* page1 = scroll->content->sceneObject().children()[1]->GetComponent<RectTransform>();
    EXPECT_NEAR(page1->worldRect().x, 140 + 800, 1e-3);
    EXPECT_NEAR(page1->worldRect().width, 800, 1e-3);

    // A slow drag of 300 units to the left from over the button: no click, the nearest page stays.
    Drag({540, 960}, -300, 30);
    EXPECT_EQ(onFirstPage->clicks, 0) << "the scroll took the press over";
    world.Step(0.5);
    EXPECT_EQ(scroll->currentPage(), 0);
    EXPECT_TRUE(changes.empty());

    // Past half a page it settles on the next one.
    Drag({540, 960}, -500, 30);
    world.Step(0.5);
    EXPECT_EQ(scroll->currentPage(), 1);
    EXPECT_NEAR(scroll->content->anchoredPosition.x, -800, 1e-2);
    EXPECT_EQ(changes, std::vector<int>{1});
}

TEST_F(ScrollFixture, AFlickMovesOnePageAndTheEndsHoldFast) {
    Canvas::ForceLayout();
    Drag({540, 960}, -200, 3); // short and fast
    world.Step(0.5);
    EXPECT_EQ(scroll->currentPage(), 1);
    Drag({540, 960}, -1500, 4); // a long fast swipe still moves one page
    world.Step(0.5);
    EXPECT_EQ(scroll->currentPage(), 2);
    Drag({540, 960}, -400, 3); // past the last page: it springs back
    world.Step(0.5);
    EXPECT_EQ(scroll->currentPage(), 2);
    EXPECT_NEAR(scroll->content->anchoredPosition.x, -1600, 1e-2);

    scroll->JumpToPage(0, false);
    EXPECT_EQ(scroll->currentPage(), 0);
    EXPECT_NEAR(scroll->content->anchoredPosition.x, 0, 1e-3);
    scroll->JumpToPage(9); // clamped to the last, with the settle tween
    world.Step(0.5);
    EXPECT_EQ(scroll->currentPage(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0, 2}));
}

TEST_F(ScrollFixture, ATapOnAButtonInsideStillClicks) {
    world.Click(onFirstPage->button);
    EXPECT_EQ(onFirstPage->clicks, 1);
    // Outside the viewport the page's overflow is clipped away and takes nothing.
    scroll->JumpToPage(1, false);
    Canvas::ForceLayout();
    world.Click(onFirstPage->button); // now off to the left, outside the viewport
    EXPECT_EQ(onFirstPage->clicks, 1);
}
