#include "art/ShopCardArt.h"

#include "art/ArtCanvas.h"
#include "art/BallArt.h"
#include "art/BoardArtMetrics.h"
#include "art/TubeArt.h"

#include <fmt/format.h>

namespace Kelvo::Art {
namespace {
using engine::Color;
namespace M = Metrics;

void Backdrop(ArtCanvas& c, Color top, Color bottom, Color light) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            float v = (y + 0.5f) / c.height(), u = (x + 0.5f) / c.width() - 0.5f;
            Color row = Mix(top, bottom, SmoothStep(0.f, 1.f, v));
            float glow = std::exp(-(u * u * 5.f + (v - 0.45f) * (v - 0.45f) * 6.f));
            c.At(x, y) = WithAlpha(Mix(row, light, glow * 0.45f), 1);
        }
}

/// Draws a sprite's texture scaled by `scale`, its bottom centre at (cx, bottom) (pixels).
void Stamp(ArtCanvas& c, const engine::Sprite& s, float cx, float bottom, float scale) {
    const engine::Texture& t = *s.texture;
    const float w = t.width() * scale, h = t.height() * scale;
    const int x0 = static_cast<int>(cx - w / 2), y0 = static_cast<int>(bottom - h);
    for (int y = std::max(0, y0); y < std::min(c.height(), int(bottom) + 1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.width(), int(cx + w / 2) + 1); ++x) {
            // Box filter over the source pixels this one covers: the pictures are shrunk a lot.
            float sx0 = (x - (cx - w / 2)) / scale, sy0 = (y - (bottom - h)) / scale;
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (float sy = sy0; sy < sy0 + 1 / scale; sy += 1)
                for (float sx = sx0; sx < sx0 + 1 / scale; sx += 1) {
                    int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
                    ++n;
                    if (ix < 0 || iy < 0 || ix >= t.width() || iy >= t.height()) continue;
                    Color p = t.GetPixel(ix, iy);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            if (a <= 0 || n == 0) continue;
            c.Blend(x, y, {r / a, g / a, b / a, 1}, a / n);
        }
}

} // namespace

std::shared_ptr<engine::Texture> ShopCardArt::Theme(BoardLook look, int w, int h) {
    ArtCanvas c(w, h);
    switch (look) {
    case BoardLook::Glass: Backdrop(c, Color::FromHex("#2B2163"), Color::FromHex("#0E3A55"), Color::FromHex("#8C7CFF")); break;
    case BoardLook::Flask: Backdrop(c, Color::FromHex("#DDF3EE"), Color::FromHex("#7FB9B0"), Color::FromHex("#FFFFFF")); break;
    case BoardLook::Crate: Backdrop(c, Color::FromHex("#E9C48C"), Color::FromHex("#8C5A30"), Color::FromHex("#FFF1C8")); break;
    case BoardLook::Neon: Backdrop(c, Color::FromHex("#12062A"), Color::FromHex("#2A0B3F"), Color::FromHex("#B0309F")); break;
    }
    // Two tubes of three, the first nearly sorted: what the look is like in play.
    const float scale = std::min(w / 3.0f, h / 4.1f) / M::PIXELS_PER_UNIT;
    const float unit = M::PIXELS_PER_UNIT * scale;
    const float bottom = h * 0.5f + M::TubeHeight(3) * unit * 0.5f;
    const Color colours[] = {Color::FromHex("#E8383D"), Color::FromHex("#FFC83A"), Color::FromHex("#2F6FE4"), Color::FromHex("#3DBA5A")};
    const int balls[2][3] = {{0, 0, 1}, {2, 3, 2}};
    auto body = TubeArt::TubeBody(3, look), front = TubeArt::TubeFront(3, look), base = TubeArt::TubeBottom(look);
    for (int t = 0; t < 2; ++t) {
        const float cx = w * (t == 0 ? 0.28f : 0.72f);
        Stamp(c, *body, cx, bottom, scale);
        Stamp(c, *base, cx, bottom, scale);
        for (int i = 0; i < 3; ++i) {
            auto ball = BallArt::Frame(colours[balls[t][i]], balls[t][i], 0, look);
            const float ballBottom = bottom - M::SlotCenterAboveBottom(i) * unit + M::BALL_SPRITE_SIZE * unit / 2;
            Stamp(c, *ball, cx, ballBottom, scale);
        }
        Stamp(c, *front, cx, bottom, scale);
    }
    return c.ToTexture(fmt::format("card-theme-{}", BoardLookName(look)));
}

std::shared_ptr<engine::Texture> ShopCardArt::CompanionCard(Companion who, int w, int h) {
    ArtCanvas c(w, h);
    switch (who) {
    case Companion::Cat: Backdrop(c, Color::FromHex("#FFE2B8"), Color::FromHex("#F08A5D"), Color::FromHex("#FFFFFF")); break;
    case Companion::Owl: Backdrop(c, Color::FromHex("#1E3A5A"), Color::FromHex("#0E1C30"), Color::FromHex("#7FB2FF")); break;
    case Companion::Robot: Backdrop(c, Color::FromHex("#D7E6F7"), Color::FromHex("#6E8DB8"), Color::FromHex("#FFFFFF")); break;
    }
    const int size = std::min(w, h) - 16;
    auto portrait = CompanionArt::Portrait(who, CompanionPose::Awake, size);
    Stamp(c, *portrait, w / 2.f, h / 2.f + size / 2.f, 1.f);
    return c.ToTexture(fmt::format("card-companion-{}", CompanionName(who)));
}

} // namespace Kelvo::Art
