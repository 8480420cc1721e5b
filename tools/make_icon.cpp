// Paints the game's icon: one tube of three balls on a rounded tile, the picture
// the window and the desktop entry show. Run after changing it and commit the file:
//   build/debug/tools/make_icon assets/textures/icon.png
#include "art/ArtCanvas.h"
#include "art/BallArt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace {
using engine::Color;
using Kelvo::Art::ArtCanvas;
using Kelvo::Art::Coverage;

constexpr int SIZE = 256;

float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

ArtCanvas Paint() {
    ArtCanvas canvas(SIZE, SIZE);
    const auto& palette = Kelvo::Art::BallArt::DefaultPalette();
    const Color tileTop{0.32f, 0.22f, 0.62f, 1}, tileBottom{0.14f, 0.10f, 0.34f, 1};
    const Color glass{0.86f, 0.93f, 1.f, 0.9f};
    const float tubeHw = 37, tubeTop = 38, tubeBottom = 230, radius = 30, step = 62;
    const float midY = (tubeTop + tubeBottom) / 2, halfLength = (tubeBottom - tubeTop) / 2;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            canvas.Blend(x, y, Kelvo::Art::Mix(tileTop, tileBottom, py / SIZE),
                         Coverage(RoundBox(px, py, 128, 128, 124, 124, 44)));
            // The tube: a glass wall, open at the top, round at the bottom.
            const float outer = RoundBox(px, py, 128, midY, tubeHw + 7, halfLength, tubeHw + 7);
            const float inner = RoundBox(px, py, 128, midY - 12, tubeHw, halfLength, tubeHw);
            canvas.Blend(x, y, glass, Coverage(std::max(outer, -inner)));
            for (int i = 0; i < 3; ++i) {
                const float cy = tubeBottom - radius - 4 - i * step;
                const Color c = palette[static_cast<size_t>(i * 2) % palette.size()].color;
                canvas.Blend(x, y, c, Coverage(std::hypot(px - 128, py - cy) - radius));
                // A highlight so the balls read as balls at 32 px too.
                canvas.Blend(x, y, Color{1, 1, 1, 0.55f}, Coverage(std::hypot(px - 118, py - (cy - 10)) - 8));
            }
        }
    return canvas;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const ArtCanvas canvas = Paint();
    std::vector<std::uint8_t> rgba(static_cast<size_t>(SIZE) * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const Color& c = canvas.At(x, y);
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * SIZE + x) * 4];
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(std::clamp((&c.r)[k], 0.f, 1.f) * 255));
        }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), SIZE, SIZE, 32, SIZE * 4, SDL_PIXELFORMAT_ABGR8888);
    const bool ok = surface && IMG_SavePNG(surface, argv[1]) == 0;
    if (!ok) std::fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    if (ok) std::printf("%s\n", argv[1]);
    return ok ? 0 : 1;
}
