// The in-game screen drawn offscreen over every shipped background: the white
// caption and move count, and an empty tube in every board look, stand out
// from what lies behind them. Each is measured against the same frame drawn without it.
#include "support/GameSceneTest.h"

#include "core/Pool.h"
#include "ui/PlayAssist.h"
#include "ui/ScreenInGame.h"
#include "ui/UIGroup.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "wsp/BoardLookApply.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Kelvo;

namespace {

constexpr int W = 1080, H = 1920;

/// Relative luminance of an sRGB colour, 0..1.
float Luminance(engine::Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }
float Median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

/// Luminance of every pixel of a screen rectangle.
struct Patch {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> lum;
    float At(int x, int y) const { return lum[static_cast<size_t>(y - y0) * w + (x - x0)]; }
};

class InGameContrast : public GameSceneTest {
protected:
    engine::SdlPlatform* screen = nullptr;

    void Boot() {
        auto platform = engine::SdlPlatform::CreateOffscreen(W, H);
        ASSERT_NE(platform, nullptr);
        screen = platform.get();
        world.app().SetPlatform(std::move(platform));
        LoadGameScene("ContrastTest", 12);
        world.StepFrames(5);
        world.Step(1.5); // the level is dealt and the screen's show effect is over
        ASSERT_NE(Pool::Get<BackgroundGroup>(), nullptr);
        ASSERT_NE(InGame(), nullptr);
    }
    static ScreenInGame* InGame() { return Pool::Get<UIGroup>()->ScreenInGame(); }

    Patch Grab(int x0, int y0, int w, int h) {
        world.StepFrames(1);
        Patch p{std::max(0, x0), std::max(0, y0), 0, 0, {}};
        p.w = std::min(W, x0 + w) - p.x0;
        p.h = std::min(H, y0 + h) - p.y0;
        for (int y = p.y0; y < p.y0 + p.h; ++y)
            for (int x = p.x0; x < p.x0 + p.w; ++x) p.lum.push_back(Luminance(screen->ReadPixel(x, y)));
        return p;
    }
    /// A text's rectangle in screen pixels.
    static engine::Rect OnScreen(engine::Text& text) {
        engine::Canvas::ForceLayout();
        auto* rt = text.GetComponent<engine::RectTransform>();
        engine::Rect r = rt->worldRect();
        engine::Vector2 a = rt->canvas()->CanvasToScreen({r.x, r.y});
        engine::Vector2 b = rt->canvas()->CanvasToScreen({r.x + r.width, r.y + r.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }

    /// The caption's white letters against the same pixels drawn without the caption
    /// (and whatever backs it still drawn): the median contrast ratio of its letters.
    float CaptionContrast(engine::Text& text, int* letters) {
        const engine::Rect r = OnScreen(text);
        const int x0 = int(r.x), y0 = int(r.y), w = int(r.width), h = int(r.height);
        Patch with = Grab(x0, y0, w, h);
        text.SetEnabled(false);
        Patch without = Grab(x0, y0, w, h);
        text.SetEnabled(true);
        std::vector<float> ratios;
        for (int y = with.y0; y < with.y0 + with.h; ++y)
            for (int x = with.x0; x < with.x0 + with.w; ++x) {
                const float a = with.At(x, y), b = without.At(x, y);
                // The letters' light cores; their shadows and edges are left out.
                if (a > 0.6f && std::fabs(a - b) > 0.02f) ratios.push_back(Ratio(a, b));
            }
        *letters = static_cast<int>(ratios.size());
        return Median(ratios);
    }

    /// How strongly an empty tube's glass stands out: across rows through its middle,
    /// the strongest contrast between the frame with the tube and without it.
    float GlassContrast(WSP::Tube& tube) {
        std::vector<engine::SpriteRenderer*> sprites = tube.sceneObject().GetComponentsInChildren<engine::SpriteRenderer>();
        if (sprites.empty()) return 1;
        engine::Bounds box = sprites.front()->bounds();
        for (auto* s : sprites) box.Encapsulate(s->bounds());
        engine::Camera* cam = engine::Camera::main();
        const engine::Vector2 lo = cam->WorldToScreenPoint(box.min()), hi = cam->WorldToScreenPoint(box.max());
        const int x0 = int(std::min(lo.x, hi.x)) - 4, x1 = int(std::max(lo.x, hi.x)) + 4;
        const int y0 = int(std::min(lo.y, hi.y)), y1 = int(std::max(lo.y, hi.y));
        const int top = y0 + (y1 - y0) * 3 / 10, rows = (y1 - y0) * 4 / 10;
        Patch with = Grab(x0, top, x1 - x0, rows);
        for (auto* s : sprites) s->SetEnabled(false);
        Patch without = Grab(x0, top, x1 - x0, rows);
        for (auto* s : sprites) s->SetEnabled(true);
        std::vector<float> strongest;
        for (int y = with.y0; y < with.y0 + with.h; ++y) {
            float best = 1;
            for (int x = with.x0; x < with.x0 + with.w; ++x) best = std::max(best, Ratio(with.At(x, y), without.At(x, y)));
            strongest.push_back(best);
        }
        return Median(strongest);
    }
};

} // namespace

TEST_F(InGameContrast, CaptionsAndEmptyGlassStandOutOnEveryShippedBackground) {
    Boot();
    auto* backgrounds = Pool::Get<BackgroundGroup>();
    auto* board = Pool::Get<WSP::WaterSortPuzzle>();
    ASSERT_NE(board, nullptr);
    WSP::Tube* empty = nullptr;
    for (WSP::Tube* t : board->listTube)
        if (t->IsEmpty() && t->sceneObject().activeInHierarchy()) empty = t;
    ASSERT_NE(empty, nullptr) << "the level has an empty tube to look at";
    ASSERT_TRUE(InGame()->textLevel && InGame()->assist && InGame()->assist->textPar);
    ASSERT_GE(backgrounds->bgConfigs.size(), 12u);

    for (const auto& bg : backgrounds->bgConfigs) {
        SCOPED_TRACE("background " + bg->name + " (" + bg->textureName + ")");
        backgrounds->SetBackground(BackgroundGroup::WSP, bg->name);
        backgrounds->Show(BackgroundGroup::WSP);
        struct Caption {
            const char* what;
            engine::Text* text;
        };
        for (const Caption& c : {Caption{"caption", InGame()->textLevel.Get()}, Caption{"move count", InGame()->assist->textPar.Get()}}) {
            int letters = 0;
            const float ratio = CaptionContrast(*c.text, &letters);
            EXPECT_GT(letters, 50) << c.what << ": its letters are drawn";
            // Large text wants 3:1 against what is around it.
            EXPECT_GE(ratio, 3.f) << c.what << " '" << c.text->text << "'";
        }
        // The empty tube stands out in every look the shop sells.
        for (Art::BoardLook look : Art::ALL_BOARD_LOOKS) {
            SCOPED_TRACE(std::string("look ") + std::string(Art::BoardLookName(look)));
            WSP::ApplyBoardLook(*board, look);
            EXPECT_GE(GlassContrast(*empty), 2.f) << "the empty tube";
        }
        WSP::ApplyBoardLook(*board, Art::BoardLook::Glass);
    }
}
