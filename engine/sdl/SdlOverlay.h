#pragma once
// Something drawn with the frame's own SDL renderer over everything the game
// drew, and shown the window's raw events first: a debug panel. One at a time;
// whoever installs it removes it before it goes away.
#include <SDL.h>

namespace engine {

class SdlOverlay {
public:
    virtual ~SdlOverlay() = default;
    /// A window event before the game sees it; true keeps it from the game.
    virtual bool HandleEvent(const SDL_Event&) { return false; }
    /// Draws into the play area (the renderer's viewport) just before the frame is shown.
    virtual void Draw(SDL_Renderer* renderer, int width, int height) = 0;
    /// The renderer is about to be destroyed: drop every texture made with it.
    virtual void RendererClosing(SDL_Renderer*) {}

    static void Install(SdlOverlay* overlay) { s_Current = overlay; }
    static SdlOverlay* Current() { return s_Current; }

private:
    static inline SdlOverlay* s_Current = nullptr;
};

} // namespace engine
