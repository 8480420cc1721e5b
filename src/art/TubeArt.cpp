#include "art/TubeArt.h"

#include "art/ArtCanvas.h"
#include "art/BoardArtMetrics.h"
#include "art/Sdf2D.h"

#include <fmt/format.h>

namespace Kelvo::Art {
namespace {
using engine::Color;
using engine::Vector2;
namespace M = Metrics;

constexpr float PX = M::PIXELS_PER_UNIT;
constexpr float OUTER = 0.6f;                                 // outer half width of the glass
constexpr float WALL = (2 * OUTER - M::TUBE_INNER_WIDTH) / 2; // glass thickness
constexpr float BASE = 0.02f;                                 // room under the curve for its soft edge
constexpr Color GLASS{0.84f, 0.92f, 1.f, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color INK{0.1f, 0.16f, 0.3f, 1};                    // the glass's outline
constexpr float LINE = 0.013f;                                // half width of the outline

/// Distance to the outside of the glass: a vertical capsule open far above the top.
float Outside(Vector2 p, float top) {
    return Sdf::Segment(p, {0, BASE + OUTER}, {0, top + 10}) - OUTER;
}

/// 0 at a and b, 1 well inside: fades a highlight in and out along its length.
float Span(float y, float a, float b, float soft) { return SmoothStep(a, a + soft, y) * (1 - SmoothStep(b - soft, b, y)); }

/// The light on the glass at p: a broad streak down the left, a hairline beside it and a
/// faint line on the right, scaled by `strength`.
void PaintHighlights(ArtCanvas& canvas, int x, int y, Vector2 p, float inner, float top, float strength) {
    float lit = Coverage(inner * PX);
    float bodyRun = Span(p.y, BASE + OUTER * 0.75f, top - 0.2f, 0.35f);
    float streak = 1 - SmoothStep(0.025f, 0.06f, std::fabs(p.x + 0.39f));
    canvas.Blend(x, y, WHITE, lit * streak * bodyRun * 0.42f * strength);
    float hair = 1 - SmoothStep(0.006f, 0.016f, std::fabs(p.x + 0.27f));
    canvas.Blend(x, y, WHITE, lit * hair * bodyRun * 0.22f * strength);
    float right = 1 - SmoothStep(0.012f, 0.04f, std::fabs(p.x - 0.43f));
    canvas.Blend(x, y, WHITE, lit * right * Span(p.y, 0.9f, top - 0.6f, 0.5f) * 0.2f * strength);
}

std::shared_ptr<engine::Sprite> Finish(ArtCanvas& canvas, const std::string& name) {
    canvas.BleedEdges();
    auto sprite = engine::Sprite::Create(canvas.ToTexture(name), M::PIXELS_PER_UNIT);
    sprite->name = name;
    return sprite;
}

// ---------------------------------------------------------------- the other looks
// Each paints into the glass's frames; the balls' column (|x| < TUBE_INNER_WIDTH / 2)
// stays open, and the front pictures keep it faint.

constexpr float INNER = M::TUBE_INNER_WIDTH / 2;

std::string LookTag(BoardLook look) { return std::string(BoardLookName(look)); }

/// Calls paint(x, y, p) for every pixel of a w×h picture whose bottom is at y = 0 (world units, y up).
template <typename F> void EachPixel(ArtCanvas& canvas, float height, F&& paint) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            paint(x, y, Vector2{(x + 0.5f) / PX - M::TUBE_WIDTH / 2, height - (y + 0.5f) / PX});
}

// ---- lab cylinder: straight walls, flat floor, a dark foot and graduation marks
constexpr float FOOT_H = 0.13f;
constexpr Color LAB_GLASS{0.62f, 1.f, 0.84f, 1};
constexpr Color LAB_INK{0.04f, 0.22f, 0.22f, 1};
constexpr Color LAB_FOOT{0.2f, 0.25f, 0.3f, 1};

float CylinderOutside(Vector2 p, float top) {
    // A box open far above the mouth, its lower corners a little rounded.
    return Sdf::RoundBox(p - Vector2{0, (FOOT_H + top + 10) / 2}, {OUTER, (top + 10 - FOOT_H) / 2}, 0.07f);
}

void FlaskBody(ArtCanvas& canvas, float height, float top) {
    EachPixel(canvas, height, [&](int x, int y, Vector2 p) {
        const float cut = Coverage((p.y - top) * PX);
        float outer = CylinderOutside(p, top), inner = outer + WALL;
        float inside = Coverage(inner * PX) * cut;
        float edge = std::pow(std::min(std::fabs(p.x) / INNER, 1.f), 4.f);
        canvas.Blend(x, y, LAB_GLASS, inside * (0.16f + 0.2f * edge));
        canvas.Blend(x, y, LAB_GLASS, Coverage(outer * PX) * (1 - Coverage(inner * PX)) * cut * 0.65f);
        canvas.Blend(x, y, LAB_INK, Coverage((std::fabs(outer + WALL * 0.45f) - LINE) * PX) * cut * 0.75f);
        // Graduation marks up the left wall: a long one every whole unit, short ones between.
        if (p.y > 0.35f && p.y < top - 0.3f) {
            float step = 0.25f, k = std::round((p.y - 0.45f) / step);
            float d = std::fabs(p.y - (0.45f + k * step));
            bool major = static_cast<int>(k) % 4 == 0;
            float reach = major ? -0.28f : -0.4f;
            float mark = Coverage((d - 0.011f) * PX) * Coverage((p.x - reach) * PX) * Coverage((-0.53f - p.x) * PX);
            canvas.Blend(x, y, LAB_INK, mark * inside * 0.55f);
        }
        // The foot: a dark plate a little wider than the glass.
        float foot = Sdf::RoundBox(p - Vector2{0, FOOT_H / 2 + 0.005f}, {0.645f, FOOT_H / 2}, 0.04f);
        canvas.Blend(x, y, LAB_FOOT, Coverage(foot * PX));
        canvas.Blend(x, y, WHITE, Coverage(foot * PX) * (1 - SmoothStep(0.f, 0.03f, FOOT_H - p.y)) * 0.35f);
        // The rim, with a pouring spout on the left.
        float rim = Sdf::Union(Sdf::RoundBox(p - Vector2{0, top - 0.05f}, {0.62f, 0.05f}, 0.04f),
                               Sdf::Circle(p - Vector2{-0.58f, top - 0.035f}, 0.06f));
        canvas.Blend(x, y, LAB_GLASS, Coverage(rim * PX) * 0.7f);
        canvas.Blend(x, y, LAB_INK, Coverage((std::fabs(rim + 0.012f) - LINE) * PX) * 0.75f);
        PaintHighlights(canvas, x, y, p, inner, top, 0.8f);
    });
}

void FlaskFront(ArtCanvas& canvas, float height, float top) {
    EachPixel(canvas, height, [&](int x, int y, Vector2 p) {
        float lit = Coverage((CylinderOutside(p, top) + WALL) * PX) * Span(p.y, 0.3f, top - 0.15f, 0.3f);
        // One tall streak on the right, where the left-hand light leaves the curved wall.
        canvas.Blend(x, y, WHITE, lit * (1 - SmoothStep(0.02f, 0.05f, std::fabs(p.x - 0.44f))) * 0.3f);
        canvas.Blend(x, y, WHITE, lit * (1 - SmoothStep(0.01f, 0.03f, std::fabs(p.x + 0.46f))) * 0.18f);
    });
}

// ---- wooden crate: posts either side, a plank back, boards across the top and bottom
constexpr float POST = 0.565f; // inner edge of the side posts
constexpr float CRATE_OUT = 0.645f;
constexpr Color WOOD_LIGHT{0.84f, 0.6f, 0.34f, 1};
constexpr Color WOOD_BACK{0.48f, 0.29f, 0.15f, 1};
constexpr Color WOOD_INK{0.2f, 0.1f, 0.04f, 1};
constexpr float BOARD = 0.16f;

/// Wood grain: streaks along the board's length that wander a little.
float Grain(float along, float across, float seed) {
    float w = std::sin(across * 61.f + seed + 2.3f * std::sin(along * 3.1f + seed));
    return 0.5f + 0.5f * w * std::sin(across * 17.f + along * 0.7f + seed * 3.f);
}

void CrateBoard(ArtCanvas& canvas, int x, int y, Vector2 p, float y0, float y1, float seed) {
    float d = Sdf::RoundBox(p - Vector2{0, (y0 + y1) / 2}, {CRATE_OUT, (y1 - y0) / 2}, 0.03f);
    float cover = Coverage(d * PX);
    if (cover <= 0) return;
    Color wood = Mix(WOOD_LIGHT, Color{0.7f, 0.46f, 0.24f, 1}, Grain(p.x, p.y, seed) * 0.45f);
    canvas.Blend(x, y, wood, cover);
    canvas.Blend(x, y, WHITE, cover * (1 - SmoothStep(0.f, 0.03f, y1 - p.y)) * 0.3f);
    canvas.Blend(x, y, WOOD_INK, Coverage((std::fabs(d + 0.01f) - 0.012f) * PX) * 0.85f);
    // A nail head near each end.
    for (float side : {-1.f, 1.f}) {
        float nail = Sdf::Circle(p - Vector2{side * 0.52f, (y0 + y1) / 2}, 0.028f);
        canvas.Blend(x, y, Color{0.35f, 0.33f, 0.32f, 1}, Coverage(nail * PX));
        canvas.Blend(x, y, WHITE, Coverage((nail + 0.012f) * PX) * 0.35f);
    }
}

void CrateBody(ArtCanvas& canvas, float height, float top) {
    EachPixel(canvas, height, [&](int x, int y, Vector2 p) {
        const float ax = std::fabs(p.x);
        float box = Sdf::RoundBox(p - Vector2{0, top / 2}, {CRATE_OUT, top / 2}, 0.03f);
        float cover = Coverage(box * PX);
        if (cover <= 0) return;
        // The back: three dark planks, shaded where the posts and boards overhang it.
        float plank = std::fmod(p.x + 0.565f, 0.3767f);
        float gap = 1 - SmoothStep(0.006f, 0.014f, std::min(plank, 0.3767f - plank));
        Color back = Mix(WOOD_BACK, Color{0.4f, 0.23f, 0.11f, 1}, Grain(p.y, p.x, 4.f + std::floor((p.x + 0.565f) / 0.3767f)) * 0.5f);
        float shade = 1 - 0.35f * (1 - SmoothStep(0.f, 0.12f, POST - ax)) - 0.3f * (1 - SmoothStep(0.f, 0.25f, p.y - BOARD));
        canvas.Blend(x, y, {back.r * shade, back.g * shade, back.b * shade, 1}, cover);
        canvas.Blend(x, y, WOOD_INK, cover * gap * 0.7f);
        // The posts.
        float post = Coverage((POST - ax) * PX) * cover;
        Color wood = Mix(WOOD_LIGHT, Color{0.72f, 0.48f, 0.25f, 1}, Grain(p.y, p.x * 3.f, p.x > 0 ? 1.f : 7.f) * 0.5f);
        canvas.Blend(x, y, wood, post);
        canvas.Blend(x, y, WOOD_INK, cover * (1 - SmoothStep(0.006f, 0.016f, std::fabs(ax - POST))) * 0.8f);
        canvas.Blend(x, y, WOOD_INK, Coverage((std::fabs(box + 0.01f) - 0.012f) * PX) * 0.9f);
        // The balls rest on the bottom board, which the front picture draws; under it the same wood.
        CrateBoard(canvas, x, y, p, 0, BOARD, 2.f);
        CrateBoard(canvas, x, y, p, top - BOARD + 0.02f, top, 9.f);
    });
}

void CrateFront(ArtCanvas& canvas, float height, float top) {
    EachPixel(canvas, height, [&](int x, int y, Vector2 p) {
        CrateBoard(canvas, x, y, p, 0, BOARD, 2.f);
        CrateBoard(canvas, x, y, p, top - BOARD + 0.02f, top, 9.f);
    });
}

// ---- neon: a glowing line round dark glass, pink caps at the mouth
constexpr Color NEON{0.25f, 0.95f, 1.f, 1};
constexpr Color NEON_CORE{0.88f, 1.f, 1.f, 1};
constexpr Color NEON_CAP{1.f, 0.32f, 0.88f, 1};
constexpr Color NEON_GLASS{0.03f, 0.02f, 0.1f, 1};

void NeonLine(ArtCanvas& canvas, int x, int y, Vector2 p, float top, float strength) {
    float line = Outside(p, top) + 0.035f;
    float cut = Coverage((p.y - top) * PX);
    float d = std::fabs(line);
    canvas.Blend(x, y, NEON, std::exp(-d / 0.03f) * cut * 0.55f * strength);
    canvas.Blend(x, y, NEON_CORE, Coverage((d - 0.016f) * PX) * cut * strength);
    for (float side : {-1.f, 1.f}) {
        float cap = Sdf::Circle(p - Vector2{side * (OUTER - 0.035f), top - 0.02f}, 0.032f);
        canvas.Blend(x, y, NEON_CAP, std::exp(-std::max(cap, 0.f) / 0.025f) * 0.6f * strength);
        canvas.Blend(x, y, Color{1, 0.85f, 0.97f, 1}, Coverage(cap * PX) * strength);
    }
}

void NeonBody(ArtCanvas& canvas, float height, float top) {
    EachPixel(canvas, height, [&](int x, int y, Vector2 p) {
        float inside = Coverage((Outside(p, top) + 0.035f) * PX) * Coverage((p.y - top) * PX);
        // Dark glass, so the glow reads on light backgrounds too.
        canvas.Blend(x, y, NEON_GLASS, inside * 0.55f);
        canvas.Blend(x, y, NEON, inside * (1 - SmoothStep(0.f, 0.12f, -(Outside(p, top) + 0.035f))) * 0.18f);
        NeonLine(canvas, x, y, p, top, 1.f);
    });
}

void NeonFront(ArtCanvas& canvas, float height, float top) {
    EachPixel(canvas, height, [&](int x, int y, Vector2 p) { NeonLine(canvas, x, y, p, top, 0.45f); });
}

std::shared_ptr<engine::Sprite> LookBody(int capacity, BoardLook look) {
    const int w = M::TUBE_TEXTURE_WIDTH, h = M::TubeTextureHeight(capacity);
    const float height = M::TubeHeight(capacity), top = height - 0.03f;
    ArtCanvas canvas(w, h, look == BoardLook::Crate ? WithAlpha(WOOD_BACK, 0) : WithAlpha(look == BoardLook::Neon ? NEON : LAB_GLASS, 0));
    if (look == BoardLook::Flask) FlaskBody(canvas, height, top);
    else if (look == BoardLook::Crate) CrateBody(canvas, height, top);
    else NeonBody(canvas, height, top);
    return Finish(canvas, fmt::format("tube-{}-{}", LookTag(look), capacity));
}

std::shared_ptr<engine::Sprite> LookFront(int capacity, BoardLook look) {
    const int w = M::TUBE_TEXTURE_WIDTH, h = M::TubeTextureHeight(capacity);
    const float height = M::TubeHeight(capacity), top = height - 0.03f;
    ArtCanvas canvas(w, h, WithAlpha(look == BoardLook::Crate ? WOOD_LIGHT : WHITE, 0));
    if (look == BoardLook::Flask) FlaskFront(canvas, height, top);
    else if (look == BoardLook::Crate) CrateFront(canvas, height, top);
    else NeonFront(canvas, height, top);
    return Finish(canvas, fmt::format("tube-front-{}-{}", LookTag(look), capacity));
}

std::shared_ptr<engine::Sprite> LookBottom(BoardLook look) {
    const int w = M::TUBE_TEXTURE_WIDTH, h = M::TUBE_BOTTOM_TEXTURE_HEIGHT;
    ArtCanvas canvas(w, h, WithAlpha(WHITE, 0));
    EachPixel(canvas, M::TUBE_BOTTOM_HEIGHT, [&](int x, int y, Vector2 p) {
        if (look == BoardLook::Flask) {
            // Light on the flat floor of the glass, just above the foot.
            float floor = (1 - SmoothStep(0.005f, 0.02f, std::fabs(p.y - FOOT_H - 0.03f))) * (1 - SmoothStep(0.3f, 0.5f, std::fabs(p.x)));
            canvas.Blend(x, y, WHITE, floor * 0.45f);
        } else if (look == BoardLook::Neon) {
            // The tube's own light pooled in its rounded end.
            float pool = std::exp(-(p.x * p.x / 0.09f + (p.y - 0.12f) * (p.y - 0.12f) / 0.01f));
            canvas.Blend(x, y, NEON, pool * 0.3f);
        }
        // The crate's bottom board is in its body and front: nothing more to add.
    });
    canvas.BleedEdges();
    const std::string name = "tube-bottom-" + LookTag(look);
    auto sprite = engine::Sprite::Create(canvas.ToTexture(name), {0, 0, float(w), float(h)}, {0.5f, 0.f}, M::PIXELS_PER_UNIT);
    sprite->name = name;
    return sprite;
}
} // namespace

std::shared_ptr<engine::Sprite> TubeArt::TubeBody(int capacity, BoardLook look) {
    capacity = std::clamp(capacity, 1, M::MAX_TUBE_CAPACITY);
    if (look != BoardLook::Glass) return LookBody(capacity, look);
    const int w = M::TUBE_TEXTURE_WIDTH, h = M::TubeTextureHeight(capacity);
    const float height = M::TubeHeight(capacity);
    const float top = height - 0.03f;
    ArtCanvas canvas(w, h, WithAlpha(GLASS, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vector2 p{(x + 0.5f) / PX - M::TUBE_WIDTH / 2, height - (y + 0.5f) / PX};
            float outer = Outside(p, top);
            float inner = outer + WALL;
            float ax = std::fabs(p.x);

            // Below the lip the glass is a clear body with denser edges, as glass is seen at a slant.
            float inside = Coverage(inner * PX) * Coverage((p.y - top) * PX);
            float edge = std::pow(std::min(ax / (OUTER - WALL), 1.f), 5.f);
            float fill = 0.06f + 0.16f * edge + 0.05f * (1 - SmoothStep(0.f, 1.2f, p.y));
            canvas.Blend(x, y, GLASS, inside * fill);
            float wall = Coverage(outer * PX) * (1 - Coverage(inner * PX)) * Coverage((p.y - top) * PX);
            canvas.Blend(x, y, Color{0.9f, 0.96f, 1.f, 1}, wall * 0.6f);
            // A dark line inside the light wall: the glass keeps its outline on a light background.
            float line = Coverage((std::fabs(outer + WALL * 0.45f) - LINE) * PX) * Coverage((p.y - top) * PX);
            canvas.Blend(x, y, INK, line * 0.7f);

            PaintHighlights(canvas, x, y, p, inner, top, 1.f);

            // The lip: a thicker ring of glass round the mouth, catching light on its top edge.
            float lipD = Sdf::RoundBox(p - Vector2{0, top - 0.055f}, {0.635f, 0.055f}, 0.05f);
            float lip = Coverage(lipD * PX);
            canvas.Blend(x, y, Color{0.93f, 0.97f, 1.f, 1}, lip * 0.6f);
            canvas.Blend(x, y, INK, Coverage((std::fabs(lipD + WALL * 0.45f) - LINE) * PX) * 0.7f);
            float lipTop = Coverage(lipD * PX) * (1 - SmoothStep(0.01f, 0.035f, top - p.y));
            canvas.Blend(x, y, WHITE, lipTop * 0.55f);
            float under = Coverage((std::fabs(p.y - (top - 0.125f)) - 0.012f) * PX) * Coverage((ax - 0.6f) * PX);
            canvas.Blend(x, y, Color{0.1f, 0.15f, 0.25f, 1}, under * 0.18f);
        }
    return Finish(canvas, fmt::format("tube-{}", capacity));
}

std::shared_ptr<engine::Sprite> TubeArt::TubeFront(int capacity, BoardLook look) {
    capacity = std::clamp(capacity, 1, M::MAX_TUBE_CAPACITY);
    if (look != BoardLook::Glass) return LookFront(capacity, look);
    const int w = M::TUBE_TEXTURE_WIDTH, h = M::TubeTextureHeight(capacity);
    const float height = M::TubeHeight(capacity);
    const float top = height - 0.03f;
    ArtCanvas canvas(w, h, WithAlpha(WHITE, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vector2 p{(x + 0.5f) / PX - M::TUBE_WIDTH / 2, height - (y + 0.5f) / PX};
            PaintHighlights(canvas, x, y, p, Outside(p, top) + WALL, top, 0.45f);
        }
    return Finish(canvas, fmt::format("tube-front-{}", capacity));
}

std::shared_ptr<engine::Sprite> TubeArt::TubeBottom(BoardLook look) {
    if (look != BoardLook::Glass) return LookBottom(look);
    const int w = M::TUBE_TEXTURE_WIDTH, h = M::TUBE_BOTTOM_TEXTURE_HEIGHT;
    const float height = M::TUBE_BOTTOM_HEIGHT;
    ArtCanvas canvas(w, h, WithAlpha(WHITE, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vector2 p{(x + 0.5f) / PX - M::TUBE_WIDTH / 2, height - (y + 0.5f) / PX};
            float outer = Outside(p, 100);
            float inner = outer + WALL;
            // A crescent of light inside the curve, brightest low and to the left.
            Vector2 c{0, BASE + OUTER};
            Vector2 d = p - c;
            float angle = std::atan2(d.y, d.x);
            float crescent = (1 - SmoothStep(0.01f, 0.05f, std::fabs(inner + 0.06f))) *
                             SmoothStep(-2.9f, -2.3f, angle) * (1 - SmoothStep(-1.4f, -0.6f, angle));
            canvas.Blend(x, y, WHITE, crescent * 0.5f);
            // A soft glow where the glass is thickest.
            float glow = Coverage(outer * PX) * (1 - SmoothStep(0.f, 0.28f, p.y - BASE)) * (1 - SmoothStep(0.2f, 0.55f, std::fabs(p.x)));
            canvas.Blend(x, y, Color{0.85f, 0.95f, 1.f, 1}, glow * 0.18f);
        }
    canvas.BleedEdges();
    auto sprite = engine::Sprite::Create(canvas.ToTexture("tube-bottom"), {0, 0, float(w), float(h)}, {0.5f, 0.f},
                                         M::PIXELS_PER_UNIT);
    sprite->name = "tube-bottom";
    return sprite;
}

} // namespace Kelvo::Art
