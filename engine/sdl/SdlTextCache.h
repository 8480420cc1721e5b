#pragma once
// Text rendered by SDL_ttf into SDL textures, kept by (text, size, bold,
// colour) in a bounded least-recently-used cache, so a label that stays the
// same costs one lookup a frame. Opacity is applied when drawing, so fading
// text does not fill the cache.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextCache {
public:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    explicit SdlTextCache(SDL_Renderer* renderer, size_t capacity = DEFAULT_CAPACITY);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    enum class Align { Left, Center, Right };
    /// The rendered text; null texture for empty text or when no font could be opened.
    /// `pixelSize` is the font's em size in pixels, clamped to 1..MAX_PIXEL_SIZE.
    /// Text with line breaks is drawn as several lines aligned by `align`.
    Line Get(const std::string& text, int pixelSize, bool bold, uint8_t r, uint8_t g, uint8_t b,
             Align align = Align::Center);
    /// Size in pixels of one line of `text` as Get would draw it (height of a line for empty
    /// text); zero when no font could be opened.
    std::pair<int, int> Measure(const std::string& text, int pixelSize, bool bold);
    void Clear();
    size_t size() const { return m_Order.size(); }
    size_t capacity() const { return m_Capacity; }

    /// The DejaVu font file used for regular or bold text; empty when none is installed.
    /// $KELVO_FONT_DIR is searched first, then the usual system font folders.
    static std::string FindFontFile(bool bold);

    static constexpr size_t DEFAULT_CAPACITY = 256;
    static constexpr int MAX_PIXEL_SIZE = 400;
    static constexpr size_t MAX_FONTS = 24;

private:
    TTF_Font* Font(int pixelSize, bool bold);
    struct Item {
        std::string key;
        Line line;
    };
    SDL_Renderer* m_Renderer;
    size_t m_Capacity;
    std::list<Item> m_Order; // most recent first
    std::unordered_map<std::string, std::list<Item>::iterator> m_Index;
    struct FontSlot {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    std::map<std::pair<int, bool>, FontSlot> m_Fonts;
    uint64_t m_FontClock = 0;
    bool m_ReportedMissingFont = false;
    bool m_OwnsTtf = false;
};

} // namespace engine
