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


/// A city at night: two rows of towers against a glowing horizon, lit windows, a few stars.
void City(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    Glow(c, w * 0.5f, h * 0.72f, w * 0.9f, h * 0.16f, t.tints[0], 0.35f);
    Lcg rng(t.seed);
    for (int i = 0; i < 160; ++i) Glow(c, rng.Range(0, w), rng.Range(0, h * 0.45f), 1.4f, 1.4f, Hex("#FFFFFF"), rng.Range(0.2f, 0.6f));
    // A large pale moon high on the left.
    Disc(c, w * 0.22f, h * 0.16f, w * 0.07f, Hex("#FFF2D6"), 0.8f);
    Glow(c, w * 0.22f, h * 0.16f, w * 0.16f, w * 0.16f, Hex("#FFF2D6"), 0.12f);
    for (int row = 0; row < 2; ++row) {
        const Color body = row == 0 ? t.tints[1] : t.tints[2];
        const float base = h * (row == 0 ? 0.74f : 0.82f);
        float x = -rng.Range(0, w * 0.05f);
        while (x < w) {
            float bw = w * rng.Range(0.07f, 0.14f) * (row == 0 ? 0.8f : 1.f);
            float top = base - h * rng.Range(0.05f, row == 0 ? 0.2f : 0.14f);
            int x0 = std::max(0, int(x)), x1 = std::min(w, int(x + bw));
            for (int y = std::max(0, int(top)); y < h; ++y)
                for (int px = x0; px < x1; ++px) c.Blend(px, y, body, 1);
            // Windows: a grid, some lit warm, some cool, most dark.
            float cell = w * 0.018f;
            for (float wy = top + cell; wy < h * 0.98f; wy += cell * 1.7f)
                for (float wx = x + cell * 0.7f; wx < x + bw - cell; wx += cell * 1.5f) {
                    float r = rng.Next();
                    if (r > (row == 0 ? 0.28f : 0.4f)) continue;
                    Color lit = r < 0.12f ? t.tints[3] : Hex("#FFE7A0");
                    for (int yy = int(wy); yy < int(wy + cell * 0.9f) && yy < h; ++yy)
                        for (int xx = int(wx); xx < int(wx + cell * 0.8f) && xx < w; ++xx)
                            if (xx >= 0 && yy >= 0) c.Blend(xx, yy, lit, row == 0 ? 0.55f : 0.85f);
                }
            x += bw + w * rng.Range(0.004f, 0.02f);
        }
    }
}

/// Sand dunes under a low sun: soft curves, each crest lit on one side and shaded on the other.
void Dunes(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    Disc(c, w * 0.7f, h * 0.36f, w * 0.13f, Hex("#FFF6D8"), 0.9f);
    Glow(c, w * 0.7f, h * 0.36f, w * 0.4f, h * 0.16f, Hex("#FFE0A0"), 0.35f);
    Lcg rng(t.seed);
    size_t n = t.tints.size();
    for (size_t layer = 0; layer < n; ++layer) {
        float depth = static_cast<float>(layer) / std::max<size_t>(1, n - 1);
        float base = h * (0.5f + 0.36f * depth), amp = h * (0.05f - 0.015f * depth);
        float f1 = rng.Range(0.6f, 1.2f), p1 = rng.Range(0, 6.28f), crest = rng.Range(0.2f, 0.8f);
        for (int x = 0; x < w; ++x) {
            float u = static_cast<float>(x) / w;
            // A dune rises slowly to a sharp crest and drops on its lee side.
            float s = std::sin(u * 6.28f * f1 + p1);
            float top = base - amp * (s > 0 ? std::pow(s, 0.6f) : s * 0.4f);
            // The side away from the sun (right of each crest) is in shade, blended over a short span.
            float lee = SmoothStep(-0.15f, 0.15f, -std::cos(u * 6.28f * f1 + p1));
            for (int y = std::max(0, int(top) - 1); y < h; ++y) {
                float cover = Coverage(top - y);
                float down = SmoothStep(0.f, h * 0.2f, y - top);
                Color tint = t.tints[layer];
                // The lee's shadow reaches only a little way down the slope.
                float shaded = lee * (1 - SmoothStep(0.f, h * 0.06f, y - top));
                float shade = (1.f - 0.12f * down) * (1 - 0.16f * shaded);
                c.Blend(x, y, {tint.r * shade, tint.g * shade, tint.b * shade, 1}, cover);
                if (y - top < 5) c.Blend(x, y, Hex("#FFF3D0"), cover * 0.35f * (1 - (y - top) / 5.f) * (1 - 0.7f * lee));
            }
            (void)crest;
        }
    }
}

/// Snowy peaks: jagged ridges with white caps, falling snow in front.
void Peaks(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    Glow(c, w * 0.5f, h * 0.3f, w * 0.7f, h * 0.2f, Hex("#FFFFFF"), 0.3f);
    Lcg rng(t.seed);
    size_t n = t.tints.size();
    for (size_t layer = 0; layer < n; ++layer) {
        float depth = static_cast<float>(layer) / std::max<size_t>(1, n - 1);
        float base = h * (0.5f + 0.35f * depth), amp = h * (0.16f - 0.07f * depth);
        // Summits and saddles joined by straight slopes; the slopes facing left catch the light.
        std::vector<float> px, py;
        bool high = true;
        for (float x = -0.1f; x < 1.3f; x += rng.Range(0.07f, 0.14f), high = !high) {
            px.push_back(x);
            py.push_back(base - amp * (high ? rng.Range(0.6f, 1.f) : rng.Range(0.1f, 0.4f)));
        }
        const float snowLine = base - amp * 0.55f;
        float last = 0;
        for (int x = 0; x < w; ++x) {
            float u = static_cast<float>(x) / w;
            size_t i = 0;
            while (i + 2 < px.size() && px[i + 1] < u) ++i;
            float a = (u - px[i]) / (px[i + 1] - px[i]);
            float top = py[i] + (py[i + 1] - py[i]) * a + std::sin(u * 157.f + layer) * h * 0.002f;
            float slope = x == 0 ? 0 : top - last;
            last = top;
            float lit = SmoothStep(-0.4f, 0.4f, -slope);
            Color tint = t.tints[layer];
            Color dark{tint.r * 0.8f, tint.g * 0.83f, tint.b * 0.9f, 1};
            for (int y = std::max(0, int(top) - 1); y < h; ++y) {
                float cover = Coverage(top - y);
                // Faces show near the ridge; lower down the range is one even haze.
                Color rock = Mix(Mix(dark, tint, lit), Mix(dark, tint, 0.5f), SmoothStep(0.f, h * 0.08f, y - top));
                float edge = snowLine + std::sin(u * 60.f + layer * 3) * h * 0.008f;
                float snow = (1 - SmoothStep(edge - 2, edge + 2, static_cast<float>(y))) * (0.75f + 0.25f * lit);
                c.Blend(x, y, Mix(rock, Hex("#F4FAFF"), snow), cover);
            }
        }
    }
    for (int i = 0; i < 420; ++i) {
        float x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(1.5f, 4.5f);
        Glow(c, x, y, r, r, Hex("#FFFFFF"), rng.Range(0.3f, 0.8f));
    }
}

/// Under the sea: light shafts from the surface, rising bubbles, coral and weed along the floor.
void Reef(ArtCanvas& c, const BackgroundTheme& t) {
    int w = c.width(), h = c.height();
    Lcg rng(t.seed);
    for (int ray = 0; ray < 7; ++ray) {
        float x0 = rng.Range(0.f, 1.f) * w, slant = rng.Range(-0.25f, 0.1f), width = rng.Range(0.03f, 0.08f) * w;
        float strength = rng.Range(0.08f, 0.18f);
        for (int y = 0; y < int(h * 0.8f); ++y) {
            float cx = x0 + slant * y, fade = 1 - static_cast<float>(y) / (h * 0.8f);
            for (int x = std::max(0, int(cx - width * 2)); x < std::min(w, int(cx + width * 2)); ++x) {
                float d = (x - cx) / width;
                c.Blend(x, y, Hex("#E8FFFB"), std::exp(-d * d) * strength * fade);
            }
        }
    }
    // The sunlit surface far above: a ripple of light along the top.
    for (int y = 0; y < int(h * 0.06f); ++y)
        for (int x = 0; x < w; ++x)
            c.Blend(x, y, Hex("#BFFFF4"), (0.5f + 0.5f * std::sin(x * 0.05f + std::sin(y * 0.2f) * 2)) * 0.2f * (1 - y / (h * 0.06f)));
    // Coral: rounded branching blobs in the tints, weed swaying between them.
    for (int i = 0; i < 14; ++i) {
        float cx = rng.Range(-0.05f, 1.05f) * w, base = h * rng.Range(0.9f, 1.f);
        Color tint = t.tints[1 + static_cast<size_t>(rng.Next() * (t.tints.size() - 1)) % (t.tints.size() - 1)];
        int branches = 3 + int(rng.Next() * 3);
        for (int b = 0; b < branches; ++b) {
            float angle = rng.Range(-0.7f, 0.7f), len = h * rng.Range(0.05f, 0.12f), r = w * rng.Range(0.012f, 0.022f);
            for (float s = 0; s < 1; s += 0.02f) {
                float x = cx + std::sin(angle) * len * s, y = base - std::cos(angle) * len * s;
                Disc(c, x, y, r * (1.2f - 0.5f * s), tint, 0.9f);
            }
        }
    }
    for (int i = 0; i < 22; ++i) {
        float x0 = rng.Range(0, w), height = h * rng.Range(0.08f, 0.22f), phase = rng.Range(0, 6.28f);
        for (int y = int(h - height); y < h; ++y) {
            float s = (h - y) / height;
            float x = x0 + std::sin(s * 5 + phase) * w * 0.015f * s;
            for (int xx = int(x - 4); xx <= int(x + 4); ++xx) c.Blend(xx, y, t.tints[0], Coverage(std::fabs(xx - x) - 3.f));
        }
    }
    for (int i = 0; i < 60; ++i) {
        float x = rng.Range(0, w), y = rng.Range(h * 0.1f, h), r = rng.Range(3.f, 12.f);
        Disc(c, x, y, r, Hex("#FFFFFF"), 0.35f);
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
        {"City Lights", M::City, Hex("#0B0F2E"), Hex("#241648"), Hex("#5A2358"),
         {Hex("#FF6FA8"), Hex("#1A1838"), Hex("#0C0B1E"), Hex("#7FE3FF")}, 61},
        {"Desert Dunes", M::Dunes, Hex("#F7D9A0"), Hex("#F2B36B"), Hex("#C9733A"),
         {Hex("#E9A15C"), Hex("#D98A45"), Hex("#C06F33"), Hex("#9E5426")}, 17},
        {"Snow Peaks", M::Peaks, Hex("#5E86B8"), Hex("#9CB8DA"), Hex("#DDE8F4"),
         {Hex("#7E93B5"), Hex("#5F7398"), Hex("#3F5277")}, 23},
        {"Coral Reef", M::Reef, Hex("#1FA7A4"), Hex("#0F6F82"), Hex("#0A3A58"),
         {Hex("#1E8E6A"), Hex("#FF7F6E"), Hex("#FFB347"), Hex("#C86DD7")}, 73},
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
    case BackgroundTheme::Motif::City: City(canvas, theme); break;
    case BackgroundTheme::Motif::Dunes: Dunes(canvas, theme); break;
    case BackgroundTheme::Motif::Peaks: Peaks(canvas, theme); break;
    case BackgroundTheme::Motif::Reef: Reef(canvas, theme); break;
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
