// The panel as drawn with ImGui into an offscreen frame, and pressed through the
// engine's pointer like a finger.
#include "support/TestWorld.h"

#include "core/Pool.h"
#include "debug/cheat/CheatCode.h"
#include "debug/cheat/CheatCodeView.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

constexpr int W = 540, H = 960;

class CheatView : public ::testing::Test {
protected:
    TestWorld world;
    engine::SdlPlatform* screen = nullptr;
    CheatCode* panel = nullptr;

    void SetUp() override {
        Pool::ClearAll();
        auto platform = engine::SdlPlatform::CreateOffscreen(W, H);
        ASSERT_TRUE(platform);
        screen = platform.get();
        world.app().SetPlatform(std::move(platform));
        auto* cam = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        cam->backgroundColor = engine::Color::White();
        panel = engine::SceneObject::Create("CheatCode")->AddComponent<CheatCode>();
        panel->SetSettings(CheatSettings{5, 15, 0.15f, 1});
        world.StepFrames(1);
    }
    int CountPixels(const std::function<bool(const engine::Color&)>& match, int step = 2) const {
        int n = 0;
        for (int y = 0; y < H; y += step)
            for (int x = 0; x < W; x += step)
                if (match(screen->ReadPixel(x, y))) ++n;
        return n;
    }
    static bool IsCyan(const engine::Color& c) { return c.r < 0.3f && c.g > 0.8f && c.b > 0.8f; }
    void Click(float x, float y) {
        engine::Input::InjectPointerDown({x, y});
        world.StepFrames(1);
        engine::Input::InjectPointerUp({x, y});
        world.StepFrames(2);
    }
};

} // namespace

TEST_F(CheatView, TheOpenPanelDimsTheGameAndShowsTheOpenDropDownsChoiceInCyan) {
    const engine::Color closed = screen->ReadPixel(W / 2, H - 20);
    EXPECT_GT(closed.r, 0.95f);

    panel->AddCheatCodeButtonWithDropdown("Pick", nullptr, {"one", "two", "three"}, 1);
    panel->searchText = "pick"; // the one entry, on the first row
    panel->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    world.StepFrames(1);
    const engine::Color open = screen->ReadPixel(W / 2, H - 20);
    EXPECT_NEAR(open.r, 0.5f, 0.06f) << "a half-transparent black overlay";
    EXPECT_EQ(CountPixels(IsCyan), 0) << "closed drop-down: no list";

    panel->GetCheatCodeParam("Pick")->dropdownParam->isOpen = true;
    world.StepFrames(1);
    EXPECT_GT(CountPixels(IsCyan), 10) << "the selected option is drawn in cyan";
}

TEST_F(CheatView, PressingCloseAtTheTopLeftHidesThePanelAfterTheFrame) {
    panel->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    world.StepFrames(1);
    const int fs = CheatCodeView::FontSizeFor(W);
    // Inside the "Close" button: ten font sizes wide, two high, after the window's padding.
    Click(fs * 3.f, fs * 1.5f);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::Hide);
    world.StepFrames(1);
    EXPECT_GT(screen->ReadPixel(W / 2, H - 20).r, 0.95f) << "nothing of the panel is left on screen";
}

TEST_F(CheatView, ATapOutsideTheCodePromptClosesIt) {
    panel->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
    world.StepFrames(2);
    Click(W / 2.f, H * 0.4f); // inside the prompt, at its centre
    EXPECT_EQ(panel->state(), ShowCheatCodeState::ShowPasswordInput);
    Click(W / 2.f, H - 40.f);
    EXPECT_EQ(panel->state(), ShowCheatCodeState::Hide);
}

TEST_F(CheatView, TheQuickTapThatOpensThePromptIsNoTapOutsideIt) {
    for (bool fps : {false, true}) {
        SCOPED_TRACE(fps ? "with the frame-rate line up" : "nothing up");
        panel->showFps = fps;
        panel->SetCheatCodeState(ShowCheatCodeState::Hide);
        world.StepFrames(1);
        // Press and release inside one frame, as a fast click arrives from a window.
        for (int i = 0; i < 15; ++i) {
            engine::Input::InjectPointerDown({W - 5.f, 5.f});
            engine::Input::InjectPointerUp({W - 5.f, 5.f});
            world.StepFrames(1);
        }
        world.StepFrames(2);
        EXPECT_EQ(panel->state(), ShowCheatCodeState::ShowPasswordInput);
    }
}

TEST_F(CheatView, AFingerDraggingTheListScrollsItWithoutPressingTheEntryItStartedOn) {
    std::vector<int> pressed;
    for (int i = 0; i < 40; ++i)
        panel->AddCheatCodeButton("Entry " + std::to_string(100 + i), [&pressed, i](CheatCodeParam&) { pressed.push_back(i); });
    panel->searchText = "entry";
    panel->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    world.StepFrames(2);
    const float fs = static_cast<float>(CheatCodeView::FontSizeFor(W));
    const engine::Vector2 onEntry{fs * 2, fs * 9}; // on the button of the third or fourth row

    Click(onEntry.x, onEntry.y);
    ASSERT_EQ(pressed.size(), 1u) << "a plain tap presses the entry";
    const int before = pressed[0];

    engine::Input::InjectPointerDown(onEntry);
    world.StepFrames(1);
    for (int step = 1; step <= 10; ++step) {
        engine::Input::InjectPointerMove({onEntry.x, onEntry.y - step * fs * 1.5f});
        world.StepFrames(1);
    }
    engine::Input::InjectPointerUp({onEntry.x, onEntry.y - 15 * fs});
    world.StepFrames(2);
    EXPECT_EQ(pressed.size(), 1u) << "the drag pressed nothing";

    Click(onEntry.x, onEntry.y);
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_GT(pressed[1], before + 1) << "the list moved up under the finger";
}
