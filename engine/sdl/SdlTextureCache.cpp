#include "engine/sdl/SdlTextureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

#include <SDL.h>

namespace engine {

SdlTextureCache::~SdlTextureCache() { Clear(); }

void SdlTextureCache::Clear() {
    for (auto& [id, e] : m_Entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    m_Entries.clear();
}

SDL_Texture* SdlTextureCache::Get(const Texture& texture) {
    Entry& e = m_Entries[texture.id()];
    e.lastUsed = m_Frame;
    if (e.texture && e.version == texture.version()) return e.texture;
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
    ++m_Uploads;
    return e.texture;
}

void SdlTextureCache::EndFrame() {
    ++m_Frame;
    if (m_Frame % 60 != 0) return;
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
