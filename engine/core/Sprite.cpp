/*
 * Keeps pictures as packed 32-bit pixels in CPU memory and cuts sprites out of them. Colours pass
 * through Pack on the way in and Unpack on the way out. SetPixel leaves the version untouched, so
 * a batch of edits ends with one Apply.
 */
#include "engine/core/Sprite.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_NextTextureId{1};
// The added 0.5 turns the truncating cast into rounding: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
// 255.5, cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }
} // namespace

Texture::Texture(int width, int height)
    : m_Width(std::max(width, 1)), m_Height(std::max(height, 1)),
      m_Pixels(static_cast<size_t>(m_Width) * m_Height, 0), m_Id(g_NextTextureId++) {}

uint32_t Texture::Pack(Color c) {
    return uint32_t(ToByte(c.r)) | uint32_t(ToByte(c.g)) << 8 | uint32_t(ToByte(c.b)) << 16 | uint32_t(ToByte(c.a)) << 24;
}

Color Texture::Unpack(uint32_t p) {
    return {(p & 0xff) / 255.f, ((p >> 8) & 0xff) / 255.f, ((p >> 16) & 0xff) / 255.f, ((p >> 24) & 0xff) / 255.f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    m_Pixels[static_cast<size_t>(y) * m_Width + x] = Pack(c);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return Color::Clear();
    return Unpack(m_Pixels[static_cast<size_t>(y) * m_Width + x]);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // worldSize divides by this value, so zero and negatives fall back to 100.
    s->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float ppu) {
    // Must read the size before the move below empties the pointer; a null texture gives a 1x1
    // rect.
    Rect r{0, 0, static_cast<float>(texture ? texture->width() : 1), static_cast<float>(texture ? texture->height() : 1)};
    return Create(std::move(texture), r, {0.5f, 0.5f}, ppu);
}

} // namespace engine
