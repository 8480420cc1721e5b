#include "engine/render/TextureResample.h"

#include "engine/core/Sprite.h"

#include <algorithm>
#include <array>
#include <climits>

namespace engine {
namespace {
/// Premultiplied colour, 0..1, in RGBA order.
using Rgba = std::array<float, 4>;

Rgba Premultiplied(uint32_t p) {
    float a = (p >> 24) / 255.f;
    return {(p & 0xff) / 255.f * a, ((p >> 8) & 0xff) / 255.f * a, ((p >> 16) & 0xff) / 255.f * a, a};
}

/// One step of a 2×2 box reduction, made a row at a time from the step above it
/// (the texture itself at the top), so a full-size picture never needs a float copy.
/// Repeated halving keeps strong reductions free of shimmer.
class HalfStep {
public:
    HalfStep(int width, int height, const TextureResample::RowReader& rows)
        : m_Rows(&rows), m_Width(width), m_Height(height), m_Packed(static_cast<size_t>(width)) {}
    explicit HalfStep(HalfStep* above)
        : m_Above(above), m_Width(std::max(1, above->m_Width / 2)), m_Height(std::max(1, above->m_Height / 2)) {}
    int width() const { return m_Width; }
    int height() const { return m_Height; }

    /// Row y (rows asked for in rising order; the last two stay at hand).
    const std::vector<Rgba>& Row(int y) {
        for (Slot& s : m_Kept)
            if (s.y == y) return s.row;
        Slot& s = m_Kept[m_Next];
        m_Next ^= 1;
        s.y = y;
        s.row.resize(static_cast<size_t>(m_Width));
        if (m_Rows) {
            (*m_Rows)(y, m_Packed.data());
            for (int x = 0; x < m_Width; ++x) s.row[x] = Premultiplied(m_Packed[x]);
            return s.row;
        }
    // The step above keeps two rows, so both of this row's sources are at hand at once.
        const std::vector<Rgba>& r0 = m_Above->Row(std::min(2 * y, m_Above->m_Height - 1));
        const std::vector<Rgba>& r1 = m_Above->Row(std::min(2 * y + 1, m_Above->m_Height - 1));
        for (int x = 0; x < m_Width; ++x) {
            int x0 = std::min(2 * x, m_Above->m_Width - 1), x1 = std::min(2 * x + 1, m_Above->m_Width - 1);
            for (int c = 0; c < 4; ++c) s.row[x][c] = (r0[x0][c] + r0[x1][c] + r1[x0][c] + r1[x1][c]) * 0.25f;
        }
        return s.row;
    }

private:
    struct Slot {
        int y = -1;
        std::vector<Rgba> row;
    };
    const TextureResample::RowReader* m_Rows = nullptr;
    HalfStep* m_Above = nullptr;
    int m_Width, m_Height;
    std::vector<uint32_t> m_Packed;
    Slot m_Kept[2];
    int m_Next = 0;
};

uint32_t Packed(const Rgba& premultiplied) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    const float a = premultiplied[3];
    uint32_t p = byte(a) << 24;
    if (a > 0) p |= byte(premultiplied[0] / a) | byte(premultiplied[1] / a) << 8 | byte(premultiplied[2] / a) << 16;
    return p;
}

/// The picture, then its halvings, halving again while the last one is at least w×h.
std::vector<std::unique_ptr<HalfStep>> Halvings(int width, int height, const TextureResample::RowReader& rows, int w,
                                                int h) {
    std::vector<std::unique_ptr<HalfStep>> steps;
    steps.push_back(std::make_unique<HalfStep>(width, height, rows));
    while (steps.back()->width() >= w && steps.back()->height() >= h && steps.back()->width() > 1 &&
           steps.back()->height() > 1)
        steps.push_back(std::make_unique<HalfStep>(steps.back().get()));
    return steps;
}

TextureResample::RowReader RowsOf(const Texture& texture) {
    return [&texture](int y, uint32_t* out) {
        const uint32_t* row = texture.pixels().data() + static_cast<size_t>(y) * texture.width();
        std::copy(row, row + texture.width(), out);
    };
}
} // namespace

std::vector<uint32_t> TextureResample::Resample(const Texture& texture, int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    ResampleRows(texture, w, h, [&](int y, const uint32_t* row) { std::copy(row, row + w, out.data() + static_cast<size_t>(y) * w); });
    return out;
}

void TextureResample::ResampleRows(const Texture& texture, int w, int h, const RowWriter& write) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const RowReader rows = RowsOf(texture);
    std::vector<std::unique_ptr<HalfStep>> steps = Halvings(texture.width(), texture.height(), rows, 2 * w, 2 * h);
    HalfStep& last = *steps.back();
    const int sw = last.width(), sh = last.height();
    const uint32_t* packed = texture.pixels().data();
    // The bilinear pair of source rows only moves down, so the last step's two kept rows serve.
    std::vector<Rgba> plain0, plain1;
    auto source = [&](int y, std::vector<Rgba>& plain) -> const std::vector<Rgba>& {
        if (steps.size() > 1) return last.Row(y);
        plain.resize(static_cast<size_t>(sw));
        for (int x = 0; x < sw; ++x) plain[x] = Premultiplied(packed[static_cast<size_t>(y) * sw + x]);
        return plain;
    };
    std::vector<uint32_t> out(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        float fy = std::clamp((y + 0.5f) * sh / h - 0.5f, 0.f, sh - 1.f);
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
        float ty = fy - y0;
        const std::vector<Rgba>& r0 = source(y0, plain0);
        const std::vector<Rgba>& r1 = source(y1, plain1);
        for (int x = 0; x < w; ++x) {
            float fx = std::clamp((x + 0.5f) * sw / w - 0.5f, 0.f, sw - 1.f);
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
            float tx = fx - x0;
            const Rgba &p00 = r0[x0], &p10 = r0[x1], &p01 = r1[x0], &p11 = r1[x1];
            float v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = (p00[c] * (1 - tx) + p10[c] * tx) * (1 - ty) + (p01[c] * (1 - tx) + p11[c] * tx) * ty;
            out[static_cast<size_t>(x)] = Packed({v[0], v[1], v[2], v[3]});
        }
        write(y, out.data());
    }
}

std::shared_ptr<Texture> TextureResample::HalvedToCover(const std::shared_ptr<Texture>& texture, int w, int h) {
    if (!texture || w <= 0 || h <= 0 || texture->width() < 2 * w || texture->height() < 2 * h) return texture;
    auto out = HalvedToCover(texture->width(), texture->height(), RowsOf(*texture), w, h);
    out->name = texture->name;
    return out;
}

std::shared_ptr<Texture> TextureResample::HalvedToCover(int width, int height, const RowReader& rows, int w, int h) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Nothing to cover: no halving.
    const bool halve = w > 0 && h > 0;
    std::vector<std::unique_ptr<HalfStep>> steps =
        Halvings(width, height, rows, halve ? 2 * w : INT_MAX, halve ? 2 * h : INT_MAX);
    HalfStep& last = *steps.back();
    auto out = std::make_shared<Texture>(last.width(), last.height());
    uint32_t* pixels = out->pixels().data();
    if (steps.size() == 1) {
        for (int y = 0; y < height; ++y) rows(y, pixels + static_cast<size_t>(y) * width);
    } else {
        for (int y = 0; y < last.height(); ++y) {
            const auto& row = last.Row(y);
            for (int x = 0; x < last.width(); ++x) *pixels++ = Packed(row[x]);
        }
    }
    out->Apply();
    return out;
}

} // namespace engine
