// The ball pictures: true colour at the centre, a symbol per colour id, a
// spin that changes the picture, and sizes that match the board's metrics.
#include "art/BallArt.h"
#include "art/BallSymbols.h"
#include "art/BoardArtMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kelvo::Art;
using engine::Color;
namespace M = Kelvo::Art::Metrics;

namespace {

float Diff(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }

/// Pixels (of the whole texture) whose colour or opacity differs by more than 1/16.
int CountDifferent(const engine::Texture& a, const engine::Texture& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (Diff(p, q) > 1.f / 16 || std::fabs(p.a - q.a) > 1.f / 16) ++n;
        }
    return n;
}

TEST(BallArt, SpritesAreSizedAsTheMetricsSay) {
    auto frames = BallArt::SpinFrames(Color::FromHex("#E8383D"), 0);
    ASSERT_EQ(frames.size(), static_cast<size_t>(M::BALL_SPIN_FRAMES));
    for (const auto& f : frames) {
        ASSERT_TRUE(f && f->texture);
        EXPECT_EQ(f->texture->width(), M::BALL_TEXTURE_PIXELS);
        EXPECT_EQ(f->texture->height(), M::BALL_TEXTURE_PIXELS);
        EXPECT_FLOAT_EQ(f->worldSize().x, M::BALL_SPRITE_SIZE);
        EXPECT_FLOAT_EQ(f->worldSize().y, M::BALL_SPRITE_SIZE);
        EXPECT_EQ(f->pivot, (engine::Vector2{0.5f, 0.5f}));
    }
    // The ball is BALL_DIAMETER across: opaque just inside its radius, clear well outside.
    const auto& t = *frames[0]->texture;
    const float c = t.width() / 2.f, r = M::BALL_DIAMETER / 2 * M::PIXELS_PER_UNIT;
    EXPECT_EQ(t.GetPixel(int(c - r + 2), int(c)).a, 1.f) << "left edge";
    EXPECT_EQ(t.GetPixel(int(c + r - 3), int(c)).a, 1.f) << "right edge";
    EXPECT_LT(t.GetPixel(int(c - r - 3), int(c)).a, 0.4f) << "beyond the left edge only a faint shadow";
    EXPECT_EQ(t.GetPixel(0, 0).a, 0.f);
}

TEST(BallArt, CentreShowsThePaletteColourForEveryColour) {
    std::vector<Color> colours;
    for (const auto& e : BallArt::DefaultPalette()) colours.push_back(e.color);
    colours.insert(colours.end(), {Color::Black(), Color::White(), Color{0.5f, 0.5f, 0.5f, 1}, Color{0, 0, 1, 1}});
    const auto& palette = BallArt::DefaultPalette();
    EXPECT_GE(palette.size(), 16u);
    const int c = M::BALL_TEXTURE_PIXELS / 2;
    const int clear = int(M::BALL_TRUE_COLOR_RADIUS * M::PIXELS_PER_UNIT);
    for (size_t id = 0; id < colours.size(); ++id) {
        SCOPED_TRACE(::testing::Message() << "colour " << id);
        auto sprite = BallArt::Frame(colours[id], static_cast<int>(id), 0);
        for (auto [dx, dy] : {std::pair{0, 0}, {clear, 0}, {-clear, 0}, {0, clear}, {0, -clear}}) {
            Color p = sprite->texture->GetPixel(c + dx, c + dy);
            EXPECT_LE(Diff(p, colours[id]), 3.f / 255) << "at offset " << dx << "," << dy;
            EXPECT_EQ(p.a, 1.f);
        }
    }
}

TEST(BallArt, EverySymbolIsDistinctVisibleAndClearOfTheCentre) {
    const int n = BallSymbols::Count();
    EXPECT_GE(n, 16);
    const int size = 96;
    std::vector<std::vector<float>> masks;
    for (int s = 0; s < n; ++s) masks.push_back(BallSymbols::Mask(s, size));
    for (int s = 0; s < n; ++s) {
        SCOPED_TRACE(BallSymbols::Name(s));
        float ink = 0;
        for (float v : masks[s]) ink += v;
        EXPECT_GT(ink, size * size * 0.02f) << "too little ink to see";
        // The symbol-free disc, plus the anti-aliased edge, holds no ink (in ball radii).
        const float radiusPx = M::BALL_DIAMETER / 2 * M::PIXELS_PER_UNIT;
        const float clearRadius = M::BALL_SYMBOL_FREE_RADIUS / (M::BALL_DIAMETER / 2) + 1.5f / radiusPx;
        for (int i = 0; i < 64; ++i) {
            float a = i * 2 * engine::Mathf::PI / 64;
            for (float r : {0.f, clearRadius * 0.5f, clearRadius})
                ASSERT_GT(BallSymbols::Distance(s, {r * std::cos(a), r * std::sin(a)}), 0.f) << "ink at radius " << r;
        }
        for (int o = 0; o < s; ++o) {
            int differ = 0;
            for (size_t i = 0; i < masks[s].size(); ++i) differ += std::fabs(masks[s][i] - masks[o][i]) > 0.5f;
            EXPECT_GT(differ, size * size / 50) << "too like " << BallSymbols::Name(o);
        }
    }
    EXPECT_EQ(BallSymbols::ForColor(n + 3), 3) << "ids beyond the set repeat it";
    EXPECT_EQ(BallSymbols::ForColor(-2), 2);
}

TEST(BallArt, SameColourWithDifferentIdsLooksDifferent) {
    Color grey{0.55f, 0.57f, 0.6f, 1};
    auto a = BallArt::Frame(grey, 0, 0), b = BallArt::Frame(grey, 1, 0);
    EXPECT_GT(CountDifferent(*a->texture, *b->texture), 200);
}

TEST(BallArt, SpinFramesTurnTheBallAndRepeatAfterHalfATurn) {
    Color blue = Color::FromHex("#2F6FE4");
    auto frames = BallArt::SpinFrames(blue, 1);
    const int half = M::BALL_SPIN_FRAMES / 2;
    for (int i = 0; i < half; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(CountDifferent(*frames[i]->texture, *frames[(i + 1) % half]->texture), 200) << "no visible turn";
        EXPECT_EQ(CountDifferent(*frames[i]->texture, *frames[i + half]->texture), 0);
    }
    EXPECT_EQ(frames[0]->texture->pixels(), BallArt::Frame(blue, 1, 0)->texture->pixels()) << "frame 0 is the resting look";
    EXPECT_EQ(BallArt::Frame(blue, 1, -1)->texture->pixels(), frames[M::BALL_SPIN_FRAMES - 1]->texture->pixels());
}

TEST(BallArt, HiddenBallIsDarkWithALightMark) {
    auto hidden = BallArt::Hidden();
    const auto& t = *hidden->texture;
    EXPECT_EQ(t.width(), M::BALL_TEXTURE_PIXELS);
    int dark = 0, light = 0, opaque = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            Color p = t.GetPixel(x, y);
            if (p.a < 1) continue;
            ++opaque;
            float l = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
            dark += l < 0.3f;
            light += l > 0.7f;
        }
    EXPECT_GT(dark, opaque / 2);
    EXPECT_GT(light, opaque / 40) << "the question mark";
    for (const auto& e : BallArt::DefaultPalette())
        EXPECT_GT(CountDifferent(t, *BallArt::Frame(e.color, 0, 0)->texture), 1000) << e.name;
}

} // namespace
