#include "engine/sdl/SdlTextureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

SdlTextureCache::~SdlTextureCache() { Clear(); }

void SdlTextureCache::Clear() {
    for (auto& [id, e] : m_Entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    m_Entries.clear();
    for (auto& r : m_Resized)
        if (r.texture) SDL_DestroyTexture(r.texture);
    m_Resized.clear();
}

namespace {
struct Image {
    int width, height;
    std::vector<float> rgba; // premultiplied, 0..1
};

Image Premultiplied(const Texture& t) {
    Image img{t.width(), t.height(), std::vector<float>(static_cast<size_t>(t.width()) * t.height() * 4)};
    const auto& in = t.pixels();
    for (size_t i = 0; i < in.size(); ++i) {
        float a = (in[i] >> 24) / 255.f;
        img.rgba[i * 4 + 0] = (in[i] & 0xff) / 255.f * a;
        img.rgba[i * 4 + 1] = ((in[i] >> 8) & 0xff) / 255.f * a;
        img.rgba[i * 4 + 2] = ((in[i] >> 16) & 0xff) / 255.f * a;
        img.rgba[i * 4 + 3] = a;
    }
    return img;
}

/// Halves an image with a 2×2 box: repeated, it keeps strong reductions free of shimmer.
Image Halve(const Image& src) {
    Image out{std::max(1, src.width / 2), std::max(1, src.height / 2), {}};
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
                int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
                auto at = [&](int xx, int yy) { return src.rgba[(static_cast<size_t>(yy) * src.width + xx) * 4 + c]; };
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1)) * 0.25f;
            }
    return out;
}

/// Resamples to w×h: box halving while the picture is over twice the size, then
/// bilinear, all on premultiplied colour so transparent pixels lend no colour.
std::vector<uint32_t> Resample(const Texture& texture, int w, int h) {
    Image src = Premultiplied(texture);
    while (src.width >= 2 * w && src.height >= 2 * h && src.width > 1 && src.height > 1) src = Halve(src);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (int y = 0; y < h; ++y) {
        float fy = std::clamp((y + 0.5f) * src.height / h - 0.5f, 0.f, src.height - 1.f);
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
        float ty = fy - y0;
        for (int x = 0; x < w; ++x) {
            float fx = std::clamp((x + 0.5f) * src.width / w - 0.5f, 0.f, src.width - 1.f);
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
            float tx = fx - x0;
            float v[4];
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int xx, int yy) { return src.rgba[(static_cast<size_t>(yy) * src.width + xx) * 4 + c]; };
                v[c] = (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) + (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
            }
            float a = v[3];
            uint32_t p = byte(a) << 24;
            if (a > 0) p |= byte(v[0] / a) | byte(v[1] / a) << 8 | byte(v[2] / a) << 16;
            out[static_cast<size_t>(y) * w + x] = p;
        }
    }
    return out;
}
} // namespace

size_t SdlTextureCache::resizedCount() const {
    return static_cast<size_t>(std::count_if(m_Resized.begin(), m_Resized.end(), [](const Resized& r) { return r.texture; }));
}

SDL_Texture* SdlTextureCache::GetResized(const Texture& texture, int w, int h, bool* opaque) {
    if (w <= 0 || h <= 0) return nullptr;
    auto it = std::find_if(m_Resized.begin(), m_Resized.end(),
                           [&](const Resized& r) { return r.id == texture.id() && r.width == w && r.height == h; });
    if (it == m_Resized.end()) {
        if (m_Resized.size() >= MAX_RESIZED) {
            auto oldest = std::min_element(m_Resized.begin(), m_Resized.end(),
                                           [](const Resized& a, const Resized& b) { return a.lastUsed < b.lastUsed; });
            // Everything in use: let the renderer scale rather than rebuild copies every frame.
            if (oldest->lastUsed + 1 >= m_Frame) return nullptr;
            if (oldest->texture) SDL_DestroyTexture(oldest->texture);
            m_Resized.erase(oldest);
        }
        m_Resized.push_back({texture.id(), 0, texture.version(), w, h, nullptr, m_Frame, false});
        return nullptr;
    }
    bool stable = it->lastUsed + 1 >= m_Frame;
    it->lastUsed = m_Frame;
    if (it->texture && it->version == texture.version()) {
        if (opaque) *opaque = it->opaque;
        return it->texture;
    }
    // Pictures redrawn every frame are left to the renderer too.
    if (!stable || it->pendingVersion != texture.version()) {
        it->pendingVersion = texture.version();
        return nullptr;
    }
    if (!it->texture) {
        it->texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!it->texture) return nullptr;
        SDL_SetTextureBlendMode(it->texture, SDL_BLENDMODE_BLEND);
    }
    std::vector<uint32_t> pixels = Resample(texture, w, h);
    SDL_UpdateTexture(it->texture, nullptr, pixels.data(), w * 4);
    it->version = texture.version();
    it->opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xff; });
    ++m_Uploads;
    if (opaque) *opaque = it->opaque;
    return it->texture;
}

SDL_Texture* SdlTextureCache::Get(const Texture& texture, bool* opaque) {
    Entry& e = m_Entries[texture.id()];
    e.lastUsed = m_Frame;
    if (e.texture && e.version == texture.version()) {
        if (opaque) *opaque = e.opaque;
        return e.texture;
    }
    if (e.texture && (e.width != texture.width() || e.height != texture.height())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        // ABGR8888 is a packed 32-bit format: R in the low byte, as engine::Texture packs it.
        e.texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                      texture.height());
        if (!e.texture) {
            Log::Errorf("Texture '{}' ({}x{}) could not be created: {}", texture.name, texture.width(), texture.height(),
                        SDL_GetError());
            m_Entries.erase(texture.id());
            return nullptr;
        }
        e.width = texture.width();
        e.height = texture.height();
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(e.texture, nullptr, texture.pixels().data(), texture.width() * 4);
    e.version = texture.version();
    e.opaque = std::all_of(texture.pixels().begin(), texture.pixels().end(), [](uint32_t p) { return (p >> 24) == 0xff; });
    ++m_Uploads;
    if (opaque) *opaque = e.opaque;
    return e.texture;
}

void SdlTextureCache::EndFrame() {
    ++m_Frame;
    if (m_Frame % 60 != 0) return;
    std::erase_if(m_Resized, [&](const Resized& r) {
        if (m_Frame - r.lastUsed <= 60) return false;
        if (r.texture) SDL_DestroyTexture(r.texture);
        return true;
    });
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (m_Frame - it->second.lastUsed > EVICT_AFTER_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
