/*
 * Paints a draw list through SDL, one frame per RenderFrame call: bars first, then the play area's
 * background, the items in list order, the current overlay if there is one, and the present. Each
 * item goes to the draw method for its kind, and those methods share the renderer's state, the
 * clip stack and a small cache of white discs that are tinted to make ellipses and rounded
 * corners. While the backend lives, it also supplies the text measure used for layout, so it must
 * be destroyed before its SDL_Renderer.
 */
#include "engine/sdl/SdlBackend.h"

#include "engine/sdl/SdlOverlay.h"

#include "engine/sdl/SdlTextCache.h"
#include "engine/render/TextMetrics.h"
#include "engine/sdl/SdlTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
// Clamps before scaling and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and anything above 1
// gives 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }

// Whole turns count as upright too, so 360 or -720 degrees still takes the cheaper unrotated
// paths.
bool Upright(float degrees) { return std::fmod(std::fabs(degrees), 360.f) < 1e-3f; }
} // namespace

SdlBackend::SdlBackend(SDL_Renderer* renderer)
    : m_Renderer(renderer), m_Textures(std::make_unique<SdlTextureCache>(renderer)),
      m_Texts(std::make_unique<SdlTextCache>(renderer)) {
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // When the query fails this stays false and the resized-copy path in DrawQuadItem is not used.
    m_Software = SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Layout measures text with the fonts this backend draws with.
    SdlTextCache* texts = m_Texts.get();
    // The callback holds a bare pointer into m_Texts, so it must be uninstalled before that cache
    // goes. A measured height of 0 counts as no answer and falls back to the estimate, so layout
    // does not get lines without height.
    m_MetricsId = TextMetrics::Install([texts](std::string_view text, int pixelSize, bool bold) {
        auto [w, h] = texts->Measure(std::string(text), pixelSize, bold);
        if (h == 0) return TextMetrics::Estimate(text, pixelSize, bold);
        return Vector2{static_cast<float>(w), static_cast<float>(h)};
    });
}

SdlBackend::~SdlBackend() {
    // The body runs before the members are destroyed, so the measure is gone before the text cache
    // it points to. If another backend has installed its own measure since, the id no longer
    // matches and that one stays.
    TextMetrics::Uninstall(m_MetricsId);
    for (auto& [r, slot] : m_Discs) SDL_DestroyTexture(slot.texture);
}

// Only stores the rectangle; it takes effect at the next RenderFrame and from then on overrides
// the size passed there.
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
    // A fill and not a second SDL_RenderClear, which ignores the viewport and would paint over the
    // bars. The rectangle starts at 0,0 because drawing coordinates are relative to the viewport.
    SDL_RenderFillRect(m_Renderer, &all);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);

    // Starts from an empty stack, so a push left without its pop in one list cannot clip the next
    // frame. The same reset after the loop keeps it from clipping the overlay.
    m_Clips.clear();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    for (const DrawItem& item : items) {
        switch (item.kind) {
        case DrawItem::Quad: DrawQuadItem(item.quad); break;
        case DrawItem::Text: DrawTextItem(item.text); break;
        case DrawItem::Shape: DrawShapeItem(item.shape); break;
        case DrawItem::Clip: DrawClipItem(item.clip); break;
        }
    }
    m_Clips.clear();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    if (SdlOverlay* overlay = SdlOverlay::Current()) {
        overlay->Draw(m_Renderer, view.w, view.h);
        // The overlay draws with the same renderer and may leave its own clip and blend mode
        // behind; both are put back to what the item drawing expects.
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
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
            // A turn of 90 gives c = 0 and s = -1, so the top right corner (50, -20) of a 100x40
            // quad moves to (-20, -50), up and to the left: counter-clockwise on screen.
            v[i].position = {q.center.x + corners[i][0] * c - corners[i][1] * s,
                             q.center.y + corners[i][0] * s + corners[i][1] * c};
            v[i].color = {r, g, b, a};
            v[i].tex_coord = {0, 0};
        }
        // Two triangles that share the diagonal from corner 0 to corner 2.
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
    // The resized copy stands for the whole texture, upright and unmirrored, so a partial source,
    // a flip or a turn must take the general path below. The area test lets 100x50 (5000 pixels)
    // through but not 60x60 (3600), as the limit is 4096.
    if (plain && m_Software && q.size.x * q.size.y >= RESIZE_MIN_AREA && src.x == 0 && src.y == 0 &&
        src.w == q.texture->width() && src.h == q.texture->height()) {
        SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                    static_cast<int>(std::lround(q.size.x)), static_cast<int>(std::lround(q.size.y))};
        // At its own size the picture needs no scaling, so the ordinary copy below does. That path
        // also takes over when no resized texture can be had.
        if (at.w != src.w || at.h != src.h) {
            if (SDL_Texture* resized = m_Textures->GetResized(*q.texture, at.w, at.h, &opaque)) {
                SDL_SetTextureColorMod(resized, r, g, b);
                SDL_SetTextureAlphaMod(resized, a);
                SDL_SetTextureBlendMode(resized, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                // The target is rounded to the same whole pixels that were asked of GetResized, so
                // this copy does no scaling of its own.
                SDL_RenderCopy(m_Renderer, resized, nullptr, &at);
                return;
            }
        }
    }
    SDL_Texture* tex = m_Textures->Get(*q.texture, &opaque);
    if (!tex) return;
    // An opaque picture drawn at full opacity is copied, not blended: much cheaper in software.
    SDL_SetTextureBlendMode(tex, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Tint, alpha and blend mode stay on an SDL texture from one draw to the next, so each draw
    // sets all three; otherwise an item would show with the values of the last one that used the
    // picture.
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    // SDL turns clockwise for positive angles, hence the minus sign in the rotated call. Its null
    // centre means the middle of dst, which is the quad's own center.
    if (plain) SDL_RenderCopyF(m_Renderer, tex, &src, &dst);
    else SDL_RenderCopyExF(m_Renderer, tex, &src, &dst, -q.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlBackend::DrawTextItem(const DrawText& t) {
    if (t.text.empty() || t.color.a <= 0 || t.pixelHeight <= 0) return;
    auto align = t.align == TextAlign::Left    ? SdlTextCache::Align::Left
                 : t.align == TextAlign::Right ? SdlTextCache::Align::Right
                                               : SdlTextCache::Align::Center;
    // The colour goes into the request but alpha does not; alpha is applied to the returned
    // texture below, on each draw.
    SdlTextCache::Line line = m_Texts->Get(t.text, static_cast<int>(std::lround(t.pixelHeight)), t.bold, Byte(t.color.r),
                                           Byte(t.color.g), Byte(t.color.b), align);
    if (!line.texture) return;
    SDL_SetTextureAlphaMod(line.texture, Byte(t.color.a));
    // `center` is the anchor: the middle of the text, or its left or right end, at mid height.
    float x = t.center.x - line.width * 0.5f;
    if (t.align == TextAlign::Left) x = t.center.x;
    else if (t.align == TextAlign::Right) x = t.center.x - line.width;
    // The position is rounded to whole pixels and the size is the texture's own, so glyphs are
    // copied pixel for pixel and do not blur.
    SDL_FRect dst{std::round(x), std::round(t.center.y - line.height * 0.5f), static_cast<float>(line.width),
                  static_cast<float>(line.height)};
    SDL_RenderCopyF(m_Renderer, line.texture, nullptr, &dst);
}

void SdlBackend::ApplyClip() {
    if (m_Clips.empty()) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        return;
    }
    // The top entry is already cut to all those under it, so it alone describes the clip in force.
    const Rect& c = m_Clips.back();
    SDL_Rect r{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
               static_cast<int>(std::lround(c.width)), static_cast<int>(std::lround(c.height))};
    // An empty clip must still clip everything; SDL reads a 0x0 rect as "no clip".
    if (r.w <= 0 || r.h <= 0) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(m_Renderer, &r);
}

void SdlBackend::DrawClipItem(const DrawClip& c) {
    if (!c.push) {
        // A pop without a matching push is ignored and leaves clipping off.
        if (!m_Clips.empty()) m_Clips.pop_back();
        ApplyClip();
        return;
    }
    Rect r = c.rect;
    if (!m_Clips.empty()) {
        const Rect& top = m_Clips.back();
        float x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
        float x1 = std::min(r.xMax(), top.xMax()), y1 = std::min(r.yMax(), top.yMax());
        // Stores the overlap, so a pop only has to uncover the entry below. With 0..100 on top,
        // pushing 80..150 gives 80..100; pushing 200..250 gives x1 - x0 = -100, held at 0, an
        // empty clip and not a negative width.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    m_Clips.push_back(r);
    ApplyClip();
}

// The texture stays owned by m_Discs, and a later call may destroy it to make room, so callers use
// it at once and do not keep it. It is white so that a colour mod can give it any tint. Returns
// null when SDL cannot make the surface or the texture.
SDL_Texture* SdlBackend::Disc(int radius) {
    radius = std::clamp(radius, 1, MAX_DISC_RADIUS);
    if (auto it = m_Discs.find(radius); it != m_Discs.end()) {
        it->second.lastUsed = ++m_DiscClock;
        return it->second.texture;
    }
    int size = radius * 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* px = static_cast<uint32_t*>(surface->pixels);
    // The pitch is in bytes and a pixel takes four, so this is the row step for the uint32_t
    // pointer; it can be larger than size when rows are padded.
    int pitch = surface->pitch / 4;
    // Coverage from the distance to the rim, a one-pixel ramp: smooth edges without art.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to measure from pixel centres, which keeps the disc symmetric.
            // For radius 10, a centre 9.5 away is fully covered, one at 10 gets half and one at
            // 10.5 gets nothing.
            float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            float cover = Mathf::Clamp01(radius - std::sqrt(dx * dx + dy * dy) + 0.5f);
            px[y * pitch + x] = SDL_MapRGBA(surface->format, 255, 255, 255, Byte(cover));
        }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_Renderer, surface);
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Room is made only once the new texture exists, so a failed creation costs no cached disc.
    // The slot with the lowest clock value was used longest ago and goes first, which keeps the
    // map at MAX_DISCS or fewer.
    if (m_Discs.size() >= MAX_DISCS) {
        auto oldest = std::min_element(m_Discs.begin(), m_Discs.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        SDL_DestroyTexture(oldest->second.texture);
        m_Discs.erase(oldest);
    }
    m_Discs[radius] = {tex, ++m_DiscClock};
    return tex;
}

void SdlBackend::DrawShapeItem(const DrawShape& s) {
    if (s.color.a <= 0 || s.rect.width <= 0 || s.rect.height <= 0) return;
    if (s.fill != DrawShape::Fill::Full && s.amount <= 0) return;
    uint8_t r = Byte(s.color.r), g = Byte(s.color.g), b = Byte(s.color.b), a = Byte(s.color.a);
    // Whole pixels, so the nine pieces of a rounded rectangle meet without seams.
    int x0 = static_cast<int>(std::lround(s.rect.x)), y0 = static_cast<int>(std::lround(s.rect.y));
    // Rounds the far edge and not the width, so shapes that share an edge still meet: x 10.4 with
    // width 10.4 covers 10 to 21, and a neighbour starting at 20.8 begins at 21.
    int x1 = static_cast<int>(std::lround(s.rect.xMax())), y1 = static_cast<int>(std::lround(s.rect.yMax()));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;

    // An amount of 1 or more skips the fan and is drawn whole by the code further down.
    if (s.fill == DrawShape::Fill::Radial && s.amount < 1) {
        // A fan from the centre, clockwise from twelve o'clock, over the shape's outline.
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = w * 0.5f, hy = h * 0.5f;
        constexpr int SEGMENTS = 96;
        float sweep = Mathf::Clamp01(s.amount) * 2 * Mathf::PI;
        // The step count follows the amount, so the angle per step stays about the same: 0.25
        // gives 24 steps over 90 degrees, 3.75 each. At least one step is kept, as the loop below
        // divides by it.
        int steps = std::max(1, static_cast<int>(std::ceil(SEGMENTS * s.amount)));
        std::vector<SDL_Vertex> v;
        v.reserve(steps + 2);
        SDL_Color col{r, g, b, a};
        v.push_back({{cx, cy}, col, {0, 0}});
        for (int i = 0; i <= steps; ++i) {
            float ang = sweep * i / steps * (s.reverse ? -1.f : 1.f);
            // Angle 0 gives (0, -1), straight up, and 90 degrees gives (1, 0), to the right; with
            // y growing downwards that is clockwise.
            float dx = std::sin(ang), dy = -std::cos(ang);
            float px, py;
            if (s.form == DrawShape::Form::Ellipse) {
                px = cx + dx * hx;
                py = cy + dy * hy;
            } else {
                // Distance along the ray to the nearer side of the rectangle. With half sizes 50
                // and 20 at 45 degrees the choices are 70.7 and 28.3, so the point lies 20 right
                // and 20 up, on the top edge. A ray parallel to a pair of sides never meets them;
                // 1e9 stands for that and avoids a division by zero.
                float t = std::min(std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e9f,
                                   std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e9f);
                px = cx + dx * t;
                py = cy + dy * t;
            }
            v.push_back({{px, py}, col, {0, 0}});
        }
        std::vector<int> idx;
        // Each triangle joins the centre, vertex 0, to two neighbouring rim points: 24 steps give
        // 26 vertices and 24 triangles.
        for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_RenderGeometry(m_Renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        return;
    }

    // A partial horizontal fill draws the whole shape under a narrower clip, so the cut is
    // straight and the corners keep their form. The push must be matched by the pop at the end, so
    // no path in between may return.
    bool clipped = s.fill == DrawShape::Fill::Horizontal && s.amount < 1;
    if (clipped) {
        // A width of 200 at 0.25 shows 50 pixels, counted from the left edge or, when reversed,
        // back from x1.
        float part = w * Mathf::Clamp01(s.amount);
        DrawClipItem({true, {s.reverse ? x1 - part : static_cast<float>(x0), static_cast<float>(y0), part,
                             static_cast<float>(h)}});
    }
    if (s.form == DrawShape::Form::Ellipse) {
        // The longer side, halved and rounded up, sets the radius: 101x40 asks for 51, a disc 102
        // pixels wide that is shrunk to fit. Up to the radius limit it is thus not enlarged, which
        // would soften the rim.
        if (SDL_Texture* disc = Disc((std::max(w, h) + 1) / 2)) {
            SDL_SetTextureColorMod(disc, r, g, b);
            SDL_SetTextureAlphaMod(disc, a);
            SDL_Rect dst{x0, y0, w, h};
            SDL_RenderCopy(m_Renderer, disc, nullptr, &dst);
        }
    } else {
        // Half of each side is the limit, so opposite corners cannot overlap: a 60x20 shape with
        // radius 30 gets 10.
        int rad = std::min({static_cast<int>(std::lround(s.radius)), w / 2, h / 2});
        SDL_SetRenderDrawColor(m_Renderer, r, g, b, a);
        SDL_Texture* disc = rad > 0 ? Disc(rad) : nullptr;
        // Sharp corners, or no disc to be had: the plain rectangle still shows the shape.
        if (!disc) {
            SDL_Rect all{x0, y0, w, h};
            SDL_RenderFillRect(m_Renderer, &all);
        } else {
            SDL_SetTextureColorMod(disc, r, g, b);
            SDL_SetTextureAlphaMod(disc, a);
            // The quarters of the disc in the same order as the corners below: top left, top
            // right, bottom left, bottom right.
            const SDL_Rect src[4] = {{0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
            const SDL_Rect dst[4] = {{x0, y0, rad, rad}, {x1 - rad, y0, rad, rad}, {x0, y1 - rad, rad, rad},
                                     {x1 - rad, y1 - rad, rad, rad}};
            for (int i = 0; i < 4; ++i) SDL_RenderCopy(m_Renderer, disc, &src[i], &dst[i]);
            // The middle runs the full height and the sides fill only between the corners, so no
            // pixel is painted twice; an overlap would show darker or denser in a translucent
            // colour. For 60x20 with radius 10 the middle is 40x20 and the sides have no height,
            // so they are skipped.
            SDL_Rect middle{x0 + rad, y0, w - 2 * rad, h};
            SDL_Rect left{x0, y0 + rad, rad, h - 2 * rad};
            SDL_Rect right{x1 - rad, y0 + rad, rad, h - 2 * rad};
            for (const SDL_Rect& part : {middle, left, right})
                if (part.w > 0 && part.h > 0) SDL_RenderFillRect(m_Renderer, &part);
        }
    }
    // Takes off the clip pushed above and restores the one the list had in force.
    if (clipped) DrawClipItem({false, {}});
}

} // namespace engine
