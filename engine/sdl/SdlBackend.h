#pragma once
// Draws the engine's draw list with an SDL_Renderer (a window's or an
// offscreen software one). The frame goes into a viewport — the play area —
// and the rest of the target is filled with the letterbox colour.
#include "engine/render/RenderBackend.h"

#include <map>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureCache;
class SdlTextCache;

class SdlBackend : public RenderBackend {
public:
    /// Draws with `renderer`, which the caller owns and must keep alive longer than the backend.
    explicit SdlBackend(SDL_Renderer* renderer);
    ~SdlBackend() override;

    /// Clears the target, fills the play area with `clear`, draws `items` in order inside it
    /// (their coordinates are play-area pixels) and presents. width×height is the play area's
    /// size; without SetViewport the play area is the target's top-left corner.
    void RenderFrame(const std::vector<DrawItem>& items, Color clear, int width, int height) override;

    /// Where the play area sits in the target, in target pixels.
    void SetViewport(int x, int y, int width, int height);
    Color letterboxColor = Color::Black();

    SDL_Renderer* renderer() const { return m_Renderer; }
    const SdlTextureCache& textures() const { return *m_Textures; }
    const SdlTextCache& texts() const { return *m_Texts; }

private:
    void DrawQuadItem(const DrawQuad& q);
    void DrawTextItem(const DrawText& t);
    void DrawShapeItem(const DrawShape& s);
    void DrawClipItem(const DrawClip& c);
    /// A white anti-aliased disc of the given radius, made once per radius.
    SDL_Texture* Disc(int radius);
    void ApplyClip();
    std::vector<Rect> m_Clips;
    struct DiscSlot {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    std::map<int, DiscSlot> m_Discs;
    uint64_t m_DiscClock = 0;
    int m_MetricsId = 0;
    static constexpr size_t MAX_DISCS = 48;
    static constexpr int MAX_DISC_RADIUS = 512;
    SDL_Renderer* m_Renderer;
    std::unique_ptr<SdlTextureCache> m_Textures;
    std::unique_ptr<SdlTextCache> m_Texts;
    /// In software, pictures drawn at least this many pixels large and not at their own
    /// size are drawn from a copy of the right size: scaling while blending is slow there.
    static constexpr float RESIZE_MIN_AREA = 64.f * 64.f;
    bool m_Software = false;
    bool m_HasViewport = false;
    int m_ViewX = 0, m_ViewY = 0, m_ViewW = 0, m_ViewH = 0;
};

} // namespace engine
