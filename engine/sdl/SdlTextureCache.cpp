#include "engine/sdl/SdlTextureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/render/TextureResample.h"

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
        DropFullCopyIfIdle(texture.id());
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
    // Sent a band of rows at a time: a whole resized copy between would be as large as the
    // copy SDL keeps (13 MB for a background covering a 1080x2400 screen).
    const int band = std::min(h, RESIZE_BAND_ROWS);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * band);
    bool allOpaque = true;
    int bandTop = 0;
    TextureResample::ResampleRows(texture, w, h, [&](int y, const uint32_t* row) {
        uint32_t* to = pixels.data() + static_cast<size_t>(y - bandTop) * w;
        std::copy(row, row + w, to);
        allOpaque = allOpaque && std::all_of(to, to + w, [](uint32_t p) { return (p >> 24) == 0xff; });
        if (y + 1 - bandTop == band || y + 1 == h) {
            const SDL_Rect rows{0, bandTop, w, y + 1 - bandTop};
            SDL_UpdateTexture(it->texture, &rows, pixels.data(), w * 4);
            bandTop = y + 1;
        }
    });
    it->version = texture.version();
    it->opaque = allOpaque;
    ++m_Uploads;
    if (opaque) *opaque = it->opaque;
    return it->texture;
}

void SdlTextureCache::DropFullCopyIfIdle(uint64_t id) {
    auto full = m_Entries.find(id);
    // The full-size copy drew the picture while its resized copy was pending; a
    // full-screen one is 8 MB that would otherwise wait out EVICT_AFTER_FRAMES.
    if (full == m_Entries.end() || full->second.lastUsed + 1 >= m_Frame) return;
    if (full->second.texture) SDL_DestroyTexture(full->second.texture);
    m_Entries.erase(full);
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
