#include "engine/sdl/SdlTextCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, size_t capacity)
    : m_Renderer(renderer), m_Capacity(std::max<size_t>(capacity, 1)) {
    if (TTF_Init() == 0) m_OwnsTtf = true;
    else Log::Errorf("SDL_ttf could not start: {}", TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    Clear();
    for (auto& [key, slot] : m_Fonts) TTF_CloseFont(slot.font);
    m_Fonts.clear();
    if (m_OwnsTtf) TTF_Quit();
}

void SdlTextCache::Clear() {
    for (auto& item : m_Order) SDL_DestroyTexture(item.line.texture);
    m_Order.clear();
    m_Index.clear();
}

std::string SdlTextCache::FindFontFile(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> dirs;
    if (const char* env = std::getenv("KELVO_FONT_DIR"); env && *env) dirs.emplace_back(env);
    // Where fonts-dejavu-core and its counterparts on other distributions put them.
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                          "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts"})
        dirs.emplace_back(d);
    std::error_code ec;
    for (const auto& d : dirs)
        if (std::filesystem::is_regular_file(d / file, ec)) return (d / file).string();
    return {};
}

TTF_Font* SdlTextCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_Fonts.find(key); it != m_Fonts.end()) {
        it->second.lastUsed = ++m_FontClock;
        return it->second.font;
    }
    std::string path = FindFontFile(bold);
    if (path.empty()) {
        if (!m_ReportedMissingFont) Log::Error("No DejaVu font found (install fonts-dejavu-core or set KELVO_FONT_DIR); text is not drawn");
        m_ReportedMissingFont = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (!m_ReportedMissingFont) Log::Errorf("Font {} could not be opened: {}", path, TTF_GetError());
        m_ReportedMissingFont = true;
        return nullptr;
    }
    if (m_Fonts.size() >= MAX_FONTS) {
        auto oldest = std::min_element(m_Fonts.begin(), m_Fonts.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        TTF_CloseFont(oldest->second.font);
        m_Fonts.erase(oldest);
    }
    m_Fonts[key] = {font, ++m_FontClock};
    return font;
}

std::pair<int, int> SdlTextCache::Measure(const std::string& text, int pixelSize, bool bold) {
    if (!m_OwnsTtf) return {0, 0};
    TTF_Font* font = Font(std::clamp(pixelSize, 1, MAX_PIXEL_SIZE), bold);
    if (!font) return {0, 0};
    int w = 0, h = TTF_FontHeight(font);
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {0, TTF_FontHeight(font)};
    return {w, h};
}

SdlTextCache::Line SdlTextCache::Get(const std::string& text, int pixelSize, bool bold, uint8_t r, uint8_t g,
                                     uint8_t b, Align align) {
    if (text.empty() || !m_OwnsTtf) return {};
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    bool multiLine = text.find('\n') != std::string::npos;
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(r << 16 | g << 8 | b) +
                      (multiLine ? static_cast<char>('0' + static_cast<int>(align)) : '-') + '|' + text;
    if (auto it = m_Index.find(key); it != m_Index.end()) {
        m_Order.splice(m_Order.begin(), m_Order, it->second);
        return it->second->line;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return {};
    SDL_Color color{r, g, b, 255};
    SDL_Surface* surface = nullptr;
    if (multiLine) {
        TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    }
    if (!surface) return {};
    Line line;
    line.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
    line.width = surface->w;
    line.height = surface->h;
    SDL_FreeSurface(surface);
    if (!line.texture) return {};
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);

    while (m_Order.size() >= m_Capacity) {
        SDL_DestroyTexture(m_Order.back().line.texture);
        m_Index.erase(m_Order.back().key);
        m_Order.pop_back();
    }
    m_Order.push_front({key, line});
    m_Index[key] = m_Order.begin();
    return line;
}

} // namespace engine
