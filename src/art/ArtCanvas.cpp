#include "art/ArtCanvas.h"

namespace Kelvo::Art {

ArtCanvas::ArtCanvas(int width, int height, engine::Color clear)
    : m_Width(std::max(width, 1)), m_Height(std::max(height, 1)), m_Pixels(static_cast<size_t>(m_Width) * m_Height, clear) {}

void ArtCanvas::Blend(int x, int y, engine::Color c, float coverage) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    float a = engine::Mathf::Clamp01(c.a * coverage);
    if (a <= 0) return;
    engine::Color& d = At(x, y);
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    float keep = d.a * (1 - a);
    d.r = (c.r * a + d.r * keep) / outA;
    d.g = (c.g * a + d.g * keep) / outA;
    d.b = (c.b * a + d.b * keep) / outA;
    d.a = outA;
}

void ArtCanvas::BleedEdges(int passes) {
    // Weight of each pixel's colour as a source: its opacity, or a little for a bled one.
    std::vector<float> weight(m_Pixels.size());
    for (size_t i = 0; i < m_Pixels.size(); ++i) weight[i] = m_Pixels[i].a;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<float> nextWeight = weight;
        bool changed = false;
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x) {
                size_t i = static_cast<size_t>(y) * m_Width + x;
                if (weight[i] > 0) continue;
                float r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= m_Width || ny >= m_Height) continue;
                        size_t j = static_cast<size_t>(ny) * m_Width + nx;
                        float w = weight[j];
                        if (w <= 0) continue;
                        r += m_Pixels[j].r * w;
                        g += m_Pixels[j].g * w;
                        b += m_Pixels[j].b * w;
                        n += w;
                    }
                if (n > 0) {
                    m_Pixels[i] = {r / n, g / n, b / n, 0};
                    nextWeight[i] = 0.05f;
                    changed = true;
                }
            }
        weight.swap(nextWeight);
        if (!changed) break;
    }
}

std::shared_ptr<engine::Texture> ArtCanvas::ToTexture(const std::string& name) const {
    auto t = std::make_shared<engine::Texture>(m_Width, m_Height);
    auto& px = t->pixels();
    for (size_t i = 0; i < m_Pixels.size(); ++i) px[i] = engine::Texture::Pack(m_Pixels[i]);
    t->name = name;
    t->Apply();
    return t;
}

} // namespace Kelvo::Art
