#pragma once
// A small painting surface for the procedural art: straight-alpha float RGBA,
// row 0 at the top, turned into an engine::Texture when done.
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Art {

class ArtCanvas {
public:
    ArtCanvas(int width, int height, engine::Color clear = engine::Color::Clear());
    int width() const { return m_Width; }
    int height() const { return m_Height; }

    engine::Color& At(int x, int y) { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }
    const engine::Color& At(int x, int y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }
    /// Paints `c` with opacity c.a × coverage over the pixel (source-over).
    void Blend(int x, int y, engine::Color c, float coverage = 1.f);

    /// Gives fully transparent pixels the colour of their visible neighbours, so that
    /// filtering when the sprite is scaled does not pull dark fringes in from outside.
    void BleedEdges(int passes = 3);
    std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const;

private:
    int m_Width, m_Height;
    std::vector<engine::Color> m_Pixels;
};

/// Coverage of a pixel by a shape whose edge is `distancePx` pixels away
/// (negative inside): a one-pixel anti-aliased ramp.
inline float Coverage(float distancePx) { return engine::Mathf::Clamp01(0.5f - distancePx); }
inline float SmoothStep(float e0, float e1, float x) {
    float t = engine::Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline engine::Color WithAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
/// Perceived lightness, 0..1.
inline float Luma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

} // namespace Kelvo::Art
