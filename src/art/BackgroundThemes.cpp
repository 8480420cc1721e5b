#include "art/BackgroundThemes.h"

#include "art/ArtCanvas.h"
#include "art/Lcg.h"

#include <cmath>

namespace Kelvo::Art {
namespace {
using engine::Color;

Color Hex(const char* h) { return Color::FromHex(h); }

/// 4×4 ordered dither in ±0.5/255: hides gradient banding yet keeps the PNG small.
float Dither(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (bayer[y & 3][x & 3] / 16.f - 0.47f) / 255.f;
}

void Gradient(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    for (int y = 0; y < h; ++y) {
        float v = (y + 0.5f) / h;
        Color row = v < 0.5f ? Mix(t.top, t.middle, SmoothStep(0.f, 0.5f, v)) : Mix(t.middle, t.bottom, SmoothStep(0.5f, 1.f, v));
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w - 0.5f;
            float vignette = 1 - 0.28f * SmoothStep(0.35f, 0.9f, std::sqrt(u * u * 1.6f + (v - 0.5f) * (v - 0.5f)));
            c.At(x, y) = {row.r * vignette, row.g * vignette, row.b * vignette, 1};
        }
    }
}

void Disc(ArtCanvas& c, float cx, float cy, float r, Color tint, float strength) {
    int w = c.width(), h = c.height();
    int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(w - 1, int(cx + r + 2));
    int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(h - 1, int(cy + r + 2));
    float soft = std::max(2.f, r * 0.18f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float disc = 1 - SmoothStep(r - soft, r, d);
            float rim = disc * SmoothStep(r * 0.55f, r - soft * 0.5f, d) * 0.6f;
            c.Blend(x, y, tint, (disc * 0.7f + rim) * strength);
        }
}

void Glow(ArtCanvas& c, float cx, float cy, float rx, float ry, Color tint, float strength) {
    int w = c.width(), h = c.height();
    int x0 = std::max(0, int(cx - rx * 3)), x1 = std::min(w - 1, int(cx + rx * 3));
    int y0 = std::max(0, int(cy - ry * 3)), y1 = std::min(h - 1, int(cy + ry * 3));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            c.Blend(x, y, tint, std::exp(-(dx * dx + dy * dy)) * strength);
        }
}

void Bokeh(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    Glow(c, w * 0.5f, h * 0.42f, w * 0.6f, h * 0.3f, t.tints.front(), 0.12f);
    Lcg rng(t.seed);
    for (int i = 0; i < 36; ++i) {
        float cx = rng.Range(-0.1f, 1.1f) * w, cy = rng.Range(-0.05f, 1.05f) * h;
        float r = rng.Range(0.02f, 0.13f) * w;
        float strength = rng.Range(0.04f, 0.12f) * (r < 0.05f * w ? 1.4f : 1.f);
        Disc(c, cx, cy, r, t.tints[static_cast<size_t>(rng.Next() * t.tints.size()) % t.tints.size()], strength);
    }
}

/// A dark, slightly lit ridge line across the picture with everything below it filled.
void Ridge(ArtCanvas& c, float base, float amp, Color color, Color rim, Lcg& rng) {
    int w = c.width(), h = c.height();
    float f1 = rng.Range(1.f, 2.f), f2 = f1 * rng.Range(2.3f, 3.1f), p1 = rng.Range(0, 6.28f), p2 = rng.Range(0, 6.28f);
    for (int x = 0; x < w; ++x) {
        float u = static_cast<float>(x) / w;
        float top = base - amp * (std::sin(u * 6.28f * f1 + p1) + 0.4f * std::sin(u * 6.28f * f2 + p2));
        for (int y = std::max(0, int(top) - 1); y < h; ++y) {
            float cover = Coverage(top - y);
            c.Blend(x, y, color, cover);
            if (y - top < 4) c.Blend(x, y, rim, cover * 0.25f * (1 - (y - top) / 4.f));
        }
    }
}

void Aurora(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    Lcg rng(t.seed);
    for (size_t band = 0; band < t.tints.size(); ++band) {
        float base = h * (0.16f + 0.11f * band), amp = h * rng.Range(0.025f, 0.05f);
        float f1 = rng.Range(0.8f, 1.6f), f2 = rng.Range(2.2f, 3.4f), p1 = rng.Range(0, 6.28f), p2 = rng.Range(0, 6.28f);
        float pi = rng.Range(0, 6.28f), fi = rng.Range(0.6f, 1.1f);
        float height = h * rng.Range(0.16f, 0.24f);
        for (int x = 0; x < w; ++x) {
            float u = static_cast<float>(x) / w;
            float edge = base + amp * std::sin(u * 6.28f * f1 + p1) + amp * 0.45f * std::sin(u * 6.28f * f2 + p2);
            // The curtain is brightest along its lower edge and fades upwards in rays; its
            // strength wanders along its length so it thins out in places.
            float rays = 0.6f + 0.4f * std::sin(u * 95.f + p2) * std::sin(u * 41.f + p1);
            float strength = 0.25f + 0.75f * SmoothStep(-0.3f, 1.f, std::sin(u * 6.28f * fi + pi));
            int y0 = std::max(0, int(edge - height)), y1 = std::min(h, int(edge + h * 0.04f));
            for (int y = y0; y < y1; ++y) {
                float d = y - edge;
                float a = d > 0 ? std::exp(-d / (h * 0.008f)) : std::exp(d / height * 3.f) * rays;
                c.Blend(x, y, t.tints[band], a * 0.5f * strength);
            }
        }
    }
    Lcg stars(t.seed + 1);
    for (int i = 0; i < 260; ++i) {
        float x = stars.Range(0, w), y = stars.Range(0, h * 0.75f);
        Glow(c, x, y, 1.6f, 1.6f, Hex("#FFFFFF"), stars.Range(0.2f, 0.7f) * (1 - y / (h * 0.75f)));
    }
    // A snowy night landscape under the lights.
    Ridge(c, h * 0.8f, h * 0.035f, Hex("#0C1A2E"), t.tints.back(), stars);
    Ridge(c, h * 0.88f, h * 0.025f, Hex("#07101E"), t.tints.front(), stars);
}

void Stars(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    Lcg rng(t.seed);
    for (size_t i = 0; i < t.tints.size(); ++i)
        Glow(c, rng.Range(0.2f, 0.8f) * w, rng.Range(0.15f, 0.7f) * h, w * rng.Range(0.3f, 0.5f), h * rng.Range(0.1f, 0.18f),
             t.tints[i], 0.22f);
    for (int i = 0; i < 700; ++i) {
        float x = rng.Range(0, w), y = rng.Range(0, h);
        float size = rng.Next() < 0.93f ? rng.Range(1.f, 2.f) : rng.Range(2.5f, 4.5f);
        Glow(c, x, y, size, size, rng.Next() < 0.8f ? Hex("#FFFFFF") : Hex("#FFE7A8"), rng.Range(0.35f, 0.95f));
        if (size > 3.f) {
            Glow(c, x, y, size * 6, size * 0.5f, Hex("#FFFFFF"), 0.25f);
            Glow(c, x, y, size * 0.5f, size * 6, Hex("#FFFFFF"), 0.25f);
        }
    }
}

/// Layered silhouettes along the bottom; `waves` makes them rounder and quicker.
void Layers(ArtCanvas& c, const BackgroundTheme& t, bool waves) {
    int w = c.width(), h = c.height();
    Glow(c, w * 0.5f, h * (waves ? 0.3f : 0.55f), w * 0.5f, h * 0.18f, waves ? Hex("#FFFFFF") : Hex("#FFE3B0"), 0.25f);
    Lcg rng(t.seed);
    size_t n = t.tints.size();
    for (size_t layer = 0; layer < n; ++layer) {
        float depth = static_cast<float>(layer) / std::max<size_t>(1, n - 1);
        float base = h * (0.58f + 0.3f * depth);
        float amp = h * (waves ? 0.018f : 0.06f) * (1.f - 0.4f * depth);
        float f1 = rng.Range(waves ? 2.5f : 0.8f, waves ? 4.f : 1.6f), f2 = f1 * rng.Range(2.1f, 2.9f);
        float p1 = rng.Range(0, 6.28f), p2 = rng.Range(0, 6.28f);
        for (int x = 0; x < w; ++x) {
            float u = static_cast<float>(x) / w;
            float top = base - amp * (std::sin(u * 6.28f * f1 + p1) + 0.35f * std::sin(u * 6.28f * f2 + p2));
            for (int y = std::max(0, int(top) - 1); y < h; ++y) {
                float cover = Coverage(top - y);
                float shade = 1 - 0.25f * SmoothStep(0.f, h * 0.25f, y - top); // darker lower down
                Color tint = t.tints[layer];
                c.Blend(x, y, {tint.r * shade, tint.g * shade, tint.b * shade, 1}, cover);
                // Foam or a sunlit rim along the top of each layer.
                if (y - top < 6) c.Blend(x, y, Hex("#FFFFFF"), cover * (waves ? 0.18f : 0.08f) * (1 - (y - top) / 6.f));
            }
        }
    }
}

} // namespace

const std::vector<BackgroundTheme>& BackgroundThemes::All() {
    using M = BackgroundTheme::Motif;
    static const std::vector<BackgroundTheme> themes = {
        {"Twilight", M::Bokeh, Hex("#2B2163"), Hex("#1E2D6B"), Hex("#0E3A55"),
         {Hex("#B49CFF"), Hex("#FF8FD0"), Hex("#7FE3FF"), Hex("#FFD27F"), Hex("#8CFFC8")}, 2024},
        {"Aurora", M::Aurora, Hex("#050B1F"), Hex("#0B1E3A"), Hex("#0F2F3F"),
         {Hex("#39F3A8"), Hex("#7A6CFF"), Hex("#2FD4FF")}, 77},
        {"Starry Night", M::Stars, Hex("#0A0722"), Hex("#161142"), Hex("#241A4F"),
         {Hex("#6B3FD6"), Hex("#D2447F"), Hex("#2E6FD8")}, 31},
        {"Sunset Hills", M::Hills, Hex("#FF9A62"), Hex("#F36F7E"), Hex("#7B3F8E"),
         {Hex("#C45A86"), Hex("#8E3F86"), Hex("#5B2C6F"), Hex("#33193F")}, 5},
        {"Ocean", M::Waves, Hex("#7FD6F2"), Hex("#2D8FC4"), Hex("#0C3A66"),
         {Hex("#4FB3DF"), Hex("#2A86C0"), Hex("#175E98"), Hex("#0B3C6B")}, 12},
        {"Meadow", M::Hills, Hex("#BFE9FF"), Hex("#E6F7D9"), Hex("#7CC36B"),
         {Hex("#A8DC8C"), Hex("#7CC36B"), Hex("#4FA25A"), Hex("#2F7D4A")}, 8},
        {"Candy", M::Bokeh, Hex("#FFB5C9"), Hex("#F7A1D1"), Hex("#C792EA"),
         {Hex("#FFFFFF"), Hex("#FFE3F1"), Hex("#FFD1A6"), Hex("#D8C2FF")}, 99},
        {"Forest Glow", M::Bokeh, Hex("#0D2A22"), Hex("#12382B"), Hex("#0A1F1A"),
         {Hex("#C9F27B"), Hex("#FFE38A"), Hex("#7FE0B0")}, 404},
    };
    return themes;
}

std::shared_ptr<engine::Texture> BackgroundThemes::Paint(const BackgroundTheme& theme, int w, int h) {
    ArtCanvas canvas(w, h);
    Gradient(canvas, theme);
    switch (theme.motif) {
    case BackgroundTheme::Motif::Bokeh: Bokeh(canvas, theme); break;
    case BackgroundTheme::Motif::Aurora: Aurora(canvas, theme); break;
    case BackgroundTheme::Motif::Stars: Stars(canvas, theme); break;
    case BackgroundTheme::Motif::Hills: Layers(canvas, theme, false); break;
    case BackgroundTheme::Motif::Waves: Layers(canvas, theme, true); break;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color& p = canvas.At(x, y);
            float d = Dither(x, y);
            p = {p.r + d, p.g + d, p.b + d, 1};
        }
    return canvas.ToTexture(theme.name);
}

} // namespace Kelvo::Art
