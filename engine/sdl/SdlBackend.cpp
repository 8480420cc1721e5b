#include "engine/sdl/SdlBackend.h"

#include "engine/sdl/SdlTextCache.h"
#include "engine/sdl/SdlTextureCache.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }

bool Upright(float degrees) { return std::fmod(std::fabs(degrees), 360.f) < 1e-3f; }
} // namespace

SdlBackend::SdlBackend(SDL_Renderer* renderer)
    : m_Renderer(renderer), m_Textures(std::make_unique<SdlTextureCache>(renderer)),
      m_Texts(std::make_unique<SdlTextCache>(renderer)) {
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    m_Software = SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlBackend::~SdlBackend() = default;

void SdlBackend::SetViewport(int x, int y, int width, int height) {
    m_HasViewport = true;
    m_ViewX = x;
    m_ViewY = y;
    m_ViewW = width;
    m_ViewH = height;
}

void SdlBackend::RenderFrame(const std::vector<DrawItem>& items, Color clear, int width, int height) {
    SDL_RenderSetViewport(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, Byte(letterboxColor.r), Byte(letterboxColor.g), Byte(letterboxColor.b), 255);
    SDL_RenderClear(m_Renderer);

    SDL_Rect view{m_ViewX, m_ViewY, width, height};
    if (m_HasViewport) view = {m_ViewX, m_ViewY, m_ViewW, m_ViewH};
    SDL_RenderSetViewport(m_Renderer, &view);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_Rect all{0, 0, view.w, view.h};
    SDL_RenderFillRect(m_Renderer, &all);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);

    for (const DrawItem& item : items) {
        if (item.kind == DrawItem::Quad) DrawQuadItem(item.quad);
        else DrawTextItem(item.text);
    }
    SDL_RenderPresent(m_Renderer);
    m_Textures->EndFrame();
}

void SdlBackend::DrawQuadItem(const DrawQuad& q) {
    if (q.color.a <= 0 || q.size.x <= 0 || q.size.y <= 0) return;
    SDL_FRect dst{q.center.x - q.size.x * 0.5f, q.center.y - q.size.y * 0.5f, q.size.x, q.size.y};
    uint8_t r = Byte(q.color.r), g = Byte(q.color.g), b = Byte(q.color.b), a = Byte(q.color.a);

    if (!q.texture) {
        if (Upright(q.rotation)) {
            SDL_SetRenderDrawColor(m_Renderer, r, g, b, a);
            SDL_RenderFillRectF(m_Renderer, &dst);
            return;
        }
        // Screen y grows downwards, so a counter-clockwise turn on screen is a negative angle here.
        float rad = -q.rotation * Mathf::PI / 180.f;
        float c = std::cos(rad), s = std::sin(rad);
        float hx = q.size.x * 0.5f, hy = q.size.y * 0.5f;
        const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = {q.center.x + corners[i][0] * c - corners[i][1] * s,
                             q.center.y + corners[i][0] * s + corners[i][1] * c};
            v[i].color = {r, g, b, a};
            v[i].tex_coord = {0, 0};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(m_Renderer, nullptr, v, 4, indices, 6);
        return;
    }

    SDL_Rect src{static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                 static_cast<int>(std::lround(q.source.width)), static_cast<int>(std::lround(q.source.height))};
    // A sprite without a rect (or a rect out of the texture) shows the whole texture.
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > q.texture->width() ||
        src.y + src.h > q.texture->height())
        src = {0, 0, q.texture->width(), q.texture->height()};
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    bool plain = flip == 0 && Upright(q.rotation);
    bool opaque = false;
    if (plain && m_Software && q.size.x * q.size.y >= RESIZE_MIN_AREA && src.x == 0 && src.y == 0 &&
        src.w == q.texture->width() && src.h == q.texture->height()) {
        SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                    static_cast<int>(std::lround(q.size.x)), static_cast<int>(std::lround(q.size.y))};
        if (at.w != src.w || at.h != src.h) {
            if (SDL_Texture* resized = m_Textures->GetResized(*q.texture, at.w, at.h, &opaque)) {
                SDL_SetTextureColorMod(resized, r, g, b);
                SDL_SetTextureAlphaMod(resized, a);
                SDL_SetTextureBlendMode(resized, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(m_Renderer, resized, nullptr, &at);
                return;
            }
        }
    }
    SDL_Texture* tex = m_Textures->Get(*q.texture, &opaque);
    if (!tex) return;
    // An opaque picture drawn at full opacity is copied, not blended: much cheaper in software.
    SDL_SetTextureBlendMode(tex, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    if (plain) SDL_RenderCopyF(m_Renderer, tex, &src, &dst);
    else SDL_RenderCopyExF(m_Renderer, tex, &src, &dst, -q.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlBackend::DrawTextItem(const DrawText& t) {
    if (t.text.empty() || t.color.a <= 0 || t.pixelHeight <= 0) return;
    auto align = t.align == TextAlign::Left    ? SdlTextCache::Align::Left
                 : t.align == TextAlign::Right ? SdlTextCache::Align::Right
                                               : SdlTextCache::Align::Center;
    SdlTextCache::Line line = m_Texts->Get(t.text, static_cast<int>(std::lround(t.pixelHeight)), t.bold, Byte(t.color.r),
                                           Byte(t.color.g), Byte(t.color.b), align);
    if (!line.texture) return;
    SDL_SetTextureAlphaMod(line.texture, Byte(t.color.a));
    // `center` is the anchor: the middle of the text, or its left or right end, at mid height.
    float x = t.center.x - line.width * 0.5f;
    if (t.align == TextAlign::Left) x = t.center.x;
    else if (t.align == TextAlign::Right) x = t.center.x - line.width;
    SDL_FRect dst{std::round(x), std::round(t.center.y - line.height * 0.5f), static_cast<float>(line.width),
                  static_cast<float>(line.height)};
    SDL_RenderCopyF(m_Renderer, line.texture, nullptr, &dst);
}

} // namespace engine
