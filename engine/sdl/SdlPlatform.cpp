#include "engine/sdl/SdlPlatform.h"

#include "engine/sdl/SdlOverlay.h"

#include "engine/core/Application.h"
#include "engine/core/Browser.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {
namespace {
constexpr int MIN_WINDOW_WIDTH = 180, MIN_WINDOW_HEIGHT = 320;
// Bars around the play area: a deep night blue, so a wide window frames the board.
constexpr Color LETTERBOX{0.035f, 0.04f, 0.07f, 1};

bool ShowIcon(SDL_Window* window, const char* path) {
    auto bytes = Resources::LoadBytes(path);
    SDL_RWops* rw = bytes && !bytes->empty() ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!icon) {
        Log::Warningf("Window: no icon ({} {})", path, bytes ? IMG_GetError() : "is missing");
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_AC_BACK: key = Key::Back; return true;
    default: return false;
    }
}

void RequestQuit() {
    if (App* app = App::Current()) app->RequestQuit();
}
} // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::CreateWindowed(int w, int h, std::string& error) {
    if (w <= 0) w = DEFAULT_WINDOW_WIDTH;
    if (h <= 0) h = DEFAULT_WINDOW_HEIGHT;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    // Both drivers "succeed" without showing anything, which would leave the player
    // looking at nothing; SDL falls back to "offscreen" when no display is reachable.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        error = std::string("no display to open a window on (SDL video driver '") + (driver ? driver : "none") +
                "' shows nothing); set DISPLAY or run with --headless";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->m_VideoStarted = true;
    p->m_Window = SDL_CreateWindow(Application::productName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->m_Window) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->m_Window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    p->m_IconShown = ShowIcon(p->m_Window, ICON_PATH);
    p->m_Renderer = SDL_CreateRenderer(p->m_Window, -1, SDL_RENDERER_ACCELERATED);
    if (!p->m_Renderer) {
        Log::Infof("No accelerated renderer ({}); drawing in software", SDL_GetError());
        p->m_Renderer = SDL_CreateRenderer(p->m_Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!p->m_Renderer) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(p->m_Renderer, &info) == 0) Log::Infof("Window renderer: {}", info.name);
    p->m_Backend = std::make_unique<SdlBackend>(p->m_Renderer);
    p->m_Backend->letterboxColor = LETTERBOX;
    p->UpdateLayout();
    // A player at a window can read a page; one a host installed first stays.
    if (!Browser::HasOpener())
        Browser::SetOpener([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) == 0) return true;
            Log::Warningf("Browser: {}", SDL_GetError());
            return false;
        });
    if (!Clipboard::HasWriter())
        Clipboard::SetWriter([](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) == 0) return true;
            Log::Warningf("Clipboard: {}", SDL_GetError());
            return false;
        });
    return p;
}

std::unique_ptr<SdlPlatform> SdlPlatform::CreateOffscreen(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    // No alpha channel: the frame is opaque, and blended text cannot leave holes in it.
    p->m_Surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (p->m_Surface) p->m_Renderer = SDL_CreateSoftwareRenderer(p->m_Surface);
    if (!p->m_Renderer) {
        Log::Errorf("Offscreen target {}x{} could not be made: {}", w, h, SDL_GetError());
        return nullptr;
    }
    p->m_Backend = std::make_unique<SdlBackend>(p->m_Renderer);
    p->UpdateLayout();
    return p;
}

SdlPlatform::~SdlPlatform() {
    m_Backend.reset(); // its textures belong to the renderer
    if (SdlOverlay* overlay = SdlOverlay::Current(); overlay && m_Renderer) overlay->RendererClosing(m_Renderer);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

RenderBackend& SdlPlatform::backend() { return *m_Backend; }

void SdlPlatform::UpdateLayout() {
    if (m_Window) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(m_Window, &ww, &wh);
        SDL_GetRendererOutputSize(m_Renderer, &ow, &oh);
        if (ww <= 0 || wh <= 0 || ow <= 0 || oh <= 0) return; // minimised: keep the last layout
        m_WindowW = ww;
        m_WindowH = wh;
        m_OutputW = ow;
        m_OutputH = oh;
        m_Area = PlayArea::ForWindow(ow, oh);
    } else {
        // Screenshots are taken at whatever size was asked for: the whole surface is the play area.
        m_WindowW = m_OutputW = m_Surface->w;
        m_WindowH = m_OutputH = m_Surface->h;
        m_Area = {0, 0, m_Surface->w, m_Surface->h};
    }
    m_Backend->SetViewport(m_Area.x, m_Area.y, m_Area.width, m_Area.height);
}

Vector2 SdlPlatform::WindowPointToPlayArea(float x, float y) const {
    // Events come in screen points; on a high-density display the target has more pixels.
    float sx = m_WindowW > 0 ? static_cast<float>(m_OutputW) / m_WindowW : 1.f;
    float sy = m_WindowH > 0 ? static_cast<float>(m_OutputH) / m_WindowH : 1.f;
    return m_Area.FromTarget({x * sx, y * sy});
}

void SdlPlatform::UpdatePause() {
    bool paused = !m_Focused || m_Minimized || m_Background;
    if (paused == m_Paused) return;
    m_Paused = paused;
    if (App* app = App::Current()) app->NotifyPause(paused);
}

void SdlPlatform::PollEvents() {
    if (!m_VideoStarted) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    UpdateLayout();
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    if (SdlOverlay* overlay = SdlOverlay::Current(); overlay && overlay->HandleEvent(e)) return;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: RequestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND: m_Background = true; UpdatePause(); break;
    case SDL_APP_DIDENTERFOREGROUND: m_Background = false; UpdatePause(); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: RequestQuit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: m_Focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_Focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: m_Minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: m_Minimized = false; break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateLayout(); break;
        default: break;
        }
        UpdatePause();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; their mouse echoes would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) Input::InjectPointerDown(WindowPointToPlayArea(e.button.x, e.button.y));
        else Input::InjectPointerUp(WindowPointToPlayArea(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectPointerMove(WindowPointToPlayArea(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down is the primary pointer until it lifts.
        Vector2 p = m_Area.FromTarget({e.tfinger.x * m_OutputW, e.tfinger.y * m_OutputH});
        if (e.type == SDL_FINGERDOWN) {
            if (m_FingerDown) break;
            m_FingerDown = true;
            m_ActiveFinger = e.tfinger.fingerId;
            Input::InjectPointerDown(p);
        } else if (m_FingerDown && e.tfinger.fingerId == m_ActiveFinger) {
            if (e.type == SDL_FINGERMOTION) {
                Input::InjectPointerMove(p);
            } else {
                m_FingerDown = false;
                Input::InjectPointerUp(p);
            }
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key;
        if (e.key.repeat || !MapKey(e.key.keysym.sym, key)) break;
        Input::InjectKey(key, e.type == SDL_KEYDOWN);
        break;
    }
    default: break;
    }
}

bool SdlPlatform::SavePng(const std::string& path, std::string* error) const {
    if (!m_Surface) {
        if (error) *error = "only offscreen frames can be saved";
        return false;
    }
    return SdlImage::SavePngRgb(m_Surface, path, error);
}

Color SdlPlatform::ReadPixel(int x, int y) const {
    if (!m_Surface || x < 0 || y < 0 || x >= m_Area.width || y >= m_Area.height) return Color::Clear();
    SDL_LockSurface(m_Surface);
    const auto* row = static_cast<const uint8_t*>(m_Surface->pixels) + (y + m_Area.y) * m_Surface->pitch;
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[x + m_Area.x];
    SDL_UnlockSurface(m_Surface);
    uint8_t r, g, b;
    SDL_GetRGB(v, m_Surface->format, &r, &g, &b);
    return {r / 255.f, g / 255.f, b / 255.f, 1};
}

} // namespace engine
