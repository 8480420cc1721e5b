#pragma once
// engine::Texture pixels live on the CPU; this keeps their SDL copies.
// A texture is uploaded the first time it is drawn and again when its version
// changes. Copies unused for a while are freed, since a Texture going away
// tells nobody.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : m_Renderer(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    /// The SDL copy of `texture`, current with its version; null when SDL refuses it.
    /// `opaque` (optional) tells whether every pixel is fully opaque.
    SDL_Texture* Get(const Texture& texture, bool* opaque = nullptr);
    /// A copy resampled to exactly w×h pixels, for drawing pictures 1:1 where the
    /// renderer's own scaling is slow (software). Made only once the same size and version
    /// have been asked for in two frames running, so a picture whose size or pixels are
    /// animated is left to the renderer; null until then. Once the resized copy alone has
    /// drawn the picture for a frame, its full-size copy is freed.
    SDL_Texture* GetResized(const Texture& texture, int w, int h, bool* opaque = nullptr);
    /// Marks the end of a frame; frees copies not drawn for `EVICT_AFTER_FRAMES`.
    void EndFrame();
    void Clear();

    size_t size() const { return m_Entries.size(); }
    /// How many times pixels were sent to SDL (first uploads and re-uploads).
    uint64_t uploads() const { return m_Uploads; }

    size_t resizedCount() const;
    static constexpr uint64_t EVICT_AFTER_FRAMES = 600;
    static constexpr size_t MAX_RESIZED = 256;
    static constexpr int RESIZE_BAND_ROWS = 64;

private:
    void DropFullCopyIfIdle(uint64_t id);
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;
    };
    struct Resized {
        uint64_t id = 0, version = 0, pendingVersion = 0;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        bool opaque = false;
    };
    SDL_Renderer* m_Renderer;
    std::unordered_map<uint64_t, Entry> m_Entries;
    std::vector<Resized> m_Resized;
    uint64_t m_Frame = 0;
    uint64_t m_Uploads = 0;
};

} // namespace engine
