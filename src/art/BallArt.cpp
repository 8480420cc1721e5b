#include "art/BallArt.h"

#include "art/ArtCanvas.h"
#include "art/BallSymbols.h"
#include "art/BoardArtMetrics.h"
#include "art/Sdf2D.h"

#include <cmath>
#include <fmt/format.h>

namespace Kelvo::Art {
namespace {
using engine::Color;
using engine::Vector2;
namespace M = Metrics;
constexpr float PI = engine::Mathf::PI;
constexpr float RADIUS_PX = M::BALL_DIAMETER * 0.5f * M::PIXELS_PER_UNIT;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color HIDDEN_BODY{0.19f, 0.2f, 0.27f, 1};
constexpr Color HIDDEN_MARK{0.8f, 0.82f, 0.93f, 1};

// Light from the upper left, in front; the viewer looks down -z.
const float LIGHT[3] = {-0.5f / 0.9972f, 0.62f / 0.9972f, 0.6f / 0.9972f};


Color Shade(Color c, float f) {
    if (f <= 1) {
        // Shadowed sides get deeper and a little richer rather than just greyer.
        float k = 1 + 0.45f * (1 - f);
        return {std::pow(c.r, k) * f, std::pow(c.g, k) * f, std::pow(c.b, k) * f, 1};
    }
    return Mix(c, WHITE, std::min(1.f, (f - 1) * 0.5f));
}

Color InkFor(Color c) {
    // A darker tone on light colours and a lighter one on dark colours, so the symbol
    // reads on every ball without shouting.
    if (Luma(c) > 0.5f) return {c.r * 0.56f, c.g * 0.56f, c.b * 0.56f, 1};
    return Mix(c, WHITE, 0.45f);
}

float QuestionMark(Vector2 p) {
    using namespace Sdf;
    const Vector2 c{0, 0.24f};
    const float r = 0.24f, w = 0.1f;
    float a = std::atan2(p.y - c.y, p.x - c.x);
    float arc;
    const float from = -70 * PI / 180, to = 160 * PI / 180;
    Vector2 end{c.x + r * std::cos(from), c.y + r * std::sin(from)};
    Vector2 start{c.x + r * std::cos(to), c.y + r * std::sin(to)};
    if (a >= from && a <= to) arc = std::fabs(Length(p - c) - r);
    else arc = std::min(Length(p - end), Length(p - start));
    float neck = Segment(p, end, {0, -0.1f});
    float stem = Segment(p, {0, -0.1f}, {0, -0.17f});
    float ink = std::min(arc, std::min(neck, stem)) - w;
    return std::min(ink, Circle(p - Vector2{0, -0.42f}, 0.1f));
}

/// The light on a ball does not depend on its colour or turn: worked out once per pixel.
struct LitPixel {
    float cover = 0, shadow = 0;
    float r = 0; ///< distance from the centre, ball radii
    float nx = 0, ny = 0, nz = 0;
    float brightness = 1, rim = 0, outline = 0, shine = 0, gloss = 0;
};

const std::vector<LitPixel>& Lighting() {
    static const std::vector<LitPixel> lit = [] {
        const int size = M::BALL_TEXTURE_PIXELS;
        const float centre = size * 0.5f;
        std::vector<LitPixel> out(static_cast<size_t>(size) * size);
        const float hx = LIGHT[0], hy = LIGHT[1], hz = LIGHT[2] + 1;
        const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                LitPixel& p = out[static_cast<size_t>(y) * size + x];
                // Ball radii, y up.
                float u = (x + 0.5f - centre) / RADIUS_PX, v = (centre - (y + 0.5f)) / RADIUS_PX;
                float r = std::sqrt(u * u + v * v);
                p.r = r;
                // Soft shadow below, seen only in the margin around the ball.
                p.shadow = 0.34f * (1 - SmoothStep(0.8f, 1.18f, Sdf::Length(Vector2{u, v + 0.1f})));
                p.cover = Coverage((r - 1) * RADIUS_PX);
                if (p.cover <= 0) continue;
                float k = r > 0.999f ? 0.999f / r : 1.f;
                p.nx = u * k;
                p.ny = v * k;
                p.nz = std::sqrt(std::max(0.f, 1 - p.nx * p.nx - p.ny * p.ny));
                float lambert = std::max(0.f, p.nx * LIGHT[0] + p.ny * LIGHT[1] + p.nz * LIGHT[2]);
                p.brightness = 0.4f + 0.6f * lambert / LIGHT[2]; // exactly 1 at the centre
                // Level at the very centre, so the palette colour shows there even a pixel off.
                p.brightness = engine::Mathf::Lerp(1.f, p.brightness, SmoothStep(0.03f, 0.16f, r));
                // Light bounced up from below-right, strongest at the rim.
                float toward = r > 0 ? std::max(0.f, (u * 0.6f - v * 0.8f) / r) : 0.f;
                p.rim = engine::Mathf::Clamp01(std::pow(1 - p.nz, 2.2f) * toward * 0.75f);
                // A darker line at the very outline keeps the ball crisp on any background.
                p.outline = SmoothStep(0.9f, 1.f, r) * (1 - toward * 0.6f) * 0.55f;
                // A sharp point of light and a soft window reflection above it.
                float nh = std::max(0.f, (p.nx * hx + p.ny * hy + p.nz * hz) / hl);
                p.shine = engine::Mathf::Clamp01(std::pow(nh, 120.f) * 0.9f + std::pow(nh, 24.f) * 0.1f);
                Vector2 g = Sdf::Rotate(Vector2{u + 0.34f, v - 0.5f}, -0.62f);
                float window = Sdf::Length(Vector2{g.x / 0.34f, g.y / 0.16f});
                p.gloss = (1 - SmoothStep(0.55f, 1.f, window)) * SmoothStep(-1.2f, 0.8f, g.y / 0.16f) * 0.5f;
            }
        return out;
    }();
    return lit;
}

/// Symbols reach no further than this from the centre (ball radii); beyond it there is no ink.
constexpr float SYMBOL_EXTENT = 0.62f;

/// How a look turns the painted surface (colour and symbol) into the lit pixel.
Color ShadeGlass(const LitPixel& p, Color albedo, Color rimTone, Color edgeTone) {
    Color c = Shade(albedo, p.brightness);
    c = Mix(c, rimTone, p.rim);
    c = Mix(c, edgeTone, p.outline);
    c = Mix(c, WHITE, p.shine);
    return Mix(c, WHITE, p.gloss);
}

/// A potion orb: flatter light, paler air above the liquid's surface and a clear glass rim.
Color ShadeFlask(const LitPixel& p, Color albedo, Color edgeTone) {
    float level = 0.42f + 0.035f * std::sin(p.nx * 7.f);
    float air = SmoothStep(level - 0.02f, level + 0.02f, p.ny);
    float surface = 1 - SmoothStep(0.f, 0.035f, std::fabs(p.ny - level));
    albedo = Mix(albedo, WHITE, air * 0.5f);
    Color c = Shade(albedo, engine::Mathf::Lerp(1.f, p.brightness, 0.55f));
    c = Mix(c, WHITE, surface * 0.55f * SmoothStep(0.f, 0.2f, p.nz));
    c = Mix(c, WHITE, SmoothStep(0.82f, 0.93f, p.r) * (1 - SmoothStep(0.95f, 1.f, p.r)) * 0.45f);
    c = Mix(c, edgeTone, SmoothStep(0.95f, 1.f, p.r) * 0.7f);
    c = Mix(c, WHITE, p.shine);
    return Mix(c, WHITE, p.gloss * 0.6f);
}

/// A glass marble: deep colour, a dark glassy rim, light focused through it low on the right.
Color ShadeMarble(const LitPixel& p, Color albedo, Color rimTone, Color edgeTone) {
    Color c = Shade(albedo, engine::Mathf::Lerp(1.f, p.brightness, 1.15f));
    float caustic = std::exp(-((p.nx - 0.3f) * (p.nx - 0.3f) + (p.ny + 0.48f) * (p.ny + 0.48f)) / 0.035f);
    c = Mix(c, rimTone, caustic * 0.55f);
    c = Mix(c, edgeTone, std::min(1.f, p.outline * 1.5f));
    c = Mix(c, WHITE, p.shine);
    float second = std::exp(-((p.nx - 0.38f) * (p.nx - 0.38f) + (p.ny - 0.3f) * (p.ny - 0.3f)) / 0.004f);
    c = Mix(c, WHITE, second * 0.6f);
    return Mix(c, WHITE, p.gloss * 1.2f);
}

/// A lit disc: the flat colour, a bright tube of light round it and a dark line inside that.
Color ShadeNeon(const LitPixel& p, Color albedo, Color base) {
    Color ring = Mix(base, WHITE, 0.6f);
    float band = SmoothStep(0.8f, 0.84f, p.r);
    Color c = Mix(albedo, ring, band);
    c = Mix(c, Color{0.02f, 0.02f, 0.06f, 1}, (1 - SmoothStep(0.012f, 0.03f, std::fabs(p.r - 0.775f))) * 0.55f);
    return Mix(c, WHITE, (1 - SmoothStep(0.f, 0.05f, std::fabs(p.r - 0.92f))) * 0.35f);
}

/// The marble's swirl, on the turning surface; clear of the centre, where the true colour shows.
Color Swirl(Color albedo, float bx, float by) {
    float rr = std::sqrt(bx * bx + by * by);
    float s = std::sin(2.f * std::atan2(by, bx) + 6.f * rr);
    float away = SmoothStep(0.18f, 0.32f, rr);
    albedo = Mix(albedo, WHITE, SmoothStep(0.55f, 0.9f, s) * 0.32f * away);
    return Mix(albedo, Shade(albedo, 0.55f), SmoothStep(0.55f, 0.9f, -s) * 0.35f * away);
}

std::shared_ptr<engine::Sprite> Paint(Color base, int symbol, int frame, bool hiddenMark, const std::string& name,
                                      BoardLook look) {
    const int size = M::BALL_TEXTURE_PIXELS;
    ArtCanvas canvas(size, size, Color{0, 0, 0, 0});
    const float turn = 2 * PI * frame / M::BALL_SPIN_FRAMES;
    const float cs = std::cos(turn), sn = std::sin(turn);
    const Color ink = hiddenMark ? HIDDEN_MARK : InkFor(base);
    const Color rimTone = Mix(base, WHITE, 0.55f);
    const Color edgeTone = Shade(base, 0.35f);
    const auto& lighting = Lighting();

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const LitPixel& p = lighting[static_cast<size_t>(y) * size + x];
            if (look == BoardLook::Neon) {
                // The disc's own light spills round it where the others cast a shadow.
                canvas.Blend(x, y, base, (1 - SmoothStep(0.98f, 1.22f, p.r)) * 0.55f * (1 - p.cover));
            } else {
                canvas.Blend(x, y, Color{0.02f, 0.02f, 0.06f, 1}, p.shadow);
            }
            if (p.cover <= 0) continue;

            // The painted surface, turned about the vertical axis.
            float bx = p.nx * cs - p.nz * sn, by = p.ny, bz = p.nx * sn + p.nz * cs;
            Color albedo = look == BoardLook::Crate && symbol >= 0 ? Swirl(base, bz >= 0 ? bx : -bx, by) : base;
            if (symbol >= 0) {
                // Front and back carry the symbol, so it is in view at most turns.
                Vector2 decal = bz >= 0 ? Vector2{bx, by} : Vector2{-bx, by};
                if (decal.x * decal.x + decal.y * decal.y < SYMBOL_EXTENT * SYMBOL_EXTENT) {
                    float fade = SmoothStep(0.05f, 0.3f, std::fabs(bz));
                    float inked = Coverage(BallSymbols::Distance(symbol, decal) * RADIUS_PX) * fade;
                    albedo = Mix(albedo, ink, inked * 0.92f);
                }
                // A seam round the ball that sweeps across as it turns; at rest it lies on the outline.
                float seam = (1 - SmoothStep(0.05f, 0.1f, std::fabs(bz))) * SmoothStep(0.2f, 0.45f, p.nz);
                albedo = Mix(albedo, WHITE, seam * 0.2f);
            } else if (hiddenMark) {
                albedo = Mix(albedo, ink, Coverage(QuestionMark({p.nx, p.ny}) * RADIUS_PX) * 0.95f);
            }

            Color c;
            switch (look) {
            case BoardLook::Glass: c = ShadeGlass(p, albedo, rimTone, edgeTone); break;
            case BoardLook::Flask: c = ShadeFlask(p, albedo, edgeTone); break;
            case BoardLook::Crate: c = ShadeMarble(p, albedo, rimTone, edgeTone); break;
            case BoardLook::Neon: c = ShadeNeon(p, albedo, base); break;
            }
            canvas.Blend(x, y, WithAlpha(c, 1), p.cover);
        }
    canvas.BleedEdges();
    auto sprite = engine::Sprite::Create(canvas.ToTexture(name), M::PIXELS_PER_UNIT);
    sprite->name = name;
    return sprite;
}
} // namespace

std::shared_ptr<engine::Sprite> BallArt::Frame(Color color, int colorId, int frame, BoardLook look) {
    frame = ((frame % M::BALL_SPIN_FRAMES) + M::BALL_SPIN_FRAMES) % M::BALL_SPIN_FRAMES;
    if (frame >= M::BALL_SPIN_FRAMES / 2) frame -= M::BALL_SPIN_FRAMES / 2; // the same picture
    color.a = 1;
    const std::string tag = look == BoardLook::Glass ? "" : "-" + std::string(BoardLookName(look));
    return Paint(color, BallSymbols::ForColor(colorId), frame, false, fmt::format("ball{}-{}-{}", tag, colorId, frame), look);
}

std::vector<std::shared_ptr<engine::Sprite>> BallArt::SpinFrames(Color color, int colorId, BoardLook look) {
    // The symbol is on both sides, so half a turn looks exactly like the start: the
    // second half of the frames are the first half again.
    static_assert(M::BALL_SPIN_FRAMES % 2 == 0);
    constexpr int HALF = M::BALL_SPIN_FRAMES / 2;
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    frames.reserve(M::BALL_SPIN_FRAMES);
    for (int i = 0; i < HALF; ++i) frames.push_back(Frame(color, colorId, i, look));
    for (int i = 0; i < HALF; ++i) frames.push_back(frames[i]);
    return frames;
}

std::shared_ptr<engine::Sprite> BallArt::Hidden(BoardLook look) {
    const std::string tag = look == BoardLook::Glass ? "" : "-" + std::string(BoardLookName(look));
    return Paint(HIDDEN_BODY, -1, 0, true, "ball-hidden" + tag, look);
}

} // namespace Kelvo::Art
