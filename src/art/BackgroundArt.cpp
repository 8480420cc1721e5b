#include "art/BackgroundArt.h"

#include "art/ArtCanvas.h"
#include "art/Lcg.h"

namespace Kelvo::Art {
using engine::Color;

std::shared_ptr<engine::Sprite> BackgroundArt::Default(float worldHeight) {
    const int w = TEXTURE_WIDTH, h = TEXTURE_HEIGHT;
    const Color top = Color::FromHex("#2B2163"), middle = Color::FromHex("#1E2D6B"), bottom = Color::FromHex("#0E3A55");
    ArtCanvas canvas(w, h);
    Lcg noise(7);
    for (int y = 0; y < h; ++y) {
        float t = (y + 0.5f) / h;
        Color row = t < 0.5f ? Mix(top, middle, SmoothStep(0.f, 0.5f, t)) : Mix(middle, bottom, SmoothStep(0.5f, 1.f, t));
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w - 0.5f, v = t - 0.42f;
            // A soft light from above the board, and darker corners.
            float glow = std::exp(-(u * u * 3.f + v * v * 4.f)) * 0.12f;
            float vignette = 1 - 0.32f * SmoothStep(0.35f, 0.85f, std::sqrt(u * u * 1.6f + (t - 0.5f) * (t - 0.5f)));
            Color c = Mix(row, Color{0.55f, 0.5f, 0.95f, 1}, glow);
            float grain = (noise.Next() - 0.5f) / 255.f; // breaks up banding in the gradient
            canvas.At(x, y) = {c.r * vignette + grain, c.g * vignette + grain, c.b * vignette + grain, 1};
        }
    }

    // Out-of-focus lights: discs with soft edges and a slightly brighter rim.
    const Color tints[] = {Color::FromHex("#FF8FD0"), Color::FromHex("#7FE3FF"), Color::FromHex("#FFD27F"),
                           Color::FromHex("#B49CFF"), Color::FromHex("#8CFFC8")};
    Lcg rng(2024);
    for (int i = 0; i < 34; ++i) {
        float cx = rng.Range(-0.1f, 1.1f) * w, cy = rng.Range(-0.05f, 1.05f) * h;
        float r = rng.Range(0.02f, 0.13f) * w;
        float strength = rng.Range(0.04f, 0.12f) * (r < 0.05f * w ? 1.4f : 1.f);
        Color tint = tints[static_cast<int>(rng.Next() * 5) % 5];
        int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(w - 1, int(cx + r + 2));
        int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(h - 1, int(cy + r + 2));
        float soft = std::max(2.f, r * 0.18f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
                float disc = 1 - SmoothStep(r - soft, r, d);
                float rim = disc * SmoothStep(r * 0.55f, r - soft * 0.5f, d) * 0.6f;
                canvas.Blend(x, y, tint, (disc * 0.7f + rim) * strength);
            }
    }
    auto sprite = engine::Sprite::Create(canvas.ToTexture("background"), h / std::max(worldHeight, 0.01f));
    sprite->name = "background";
    return sprite;
}

} // namespace Kelvo::Art
