#include "art/ConfettiArt.h"

#include "art/ArtCanvas.h"

#include <cmath>

namespace Kelvo::Art {
namespace {
constexpr int SIZE = 64;

template <class F> std::shared_ptr<engine::Sprite> Paint(const char* name, F alphaAt) {
    ArtCanvas canvas(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            float u = (x + 0.5f) / SIZE * 2 - 1, v = (y + 0.5f) / SIZE * 2 - 1;
            canvas.At(x, y) = {1, 1, 1, engine::Mathf::Clamp01(alphaAt(u, v))};
        }
    auto sprite = engine::Sprite::Create(canvas.ToTexture(name), static_cast<float>(SIZE));
    sprite->name = name;
    return sprite;
}
} // namespace

std::shared_ptr<engine::Sprite> ConfettiArt::SoftDot() {
    return Paint("confetti-dot", [](float u, float v) {
        float d = std::sqrt(u * u + v * v);
        return std::pow(std::max(0.f, 1 - d), 1.6f) + 0.6f * (1 - SmoothStep(0.f, 0.35f, d));
    });
}

std::shared_ptr<engine::Sprite> ConfettiArt::Sparkle() {
    return Paint("confetti-sparkle", [](float u, float v) {
        float au = std::fabs(u), av = std::fabs(v);
        // Two thin crossed rays that taper to their tips, and a small bright core.
        float rayH = std::max(0.f, 1 - au) * (1 - SmoothStep(0.f, 0.09f * (1 - au) + 0.01f, av));
        float rayV = std::max(0.f, 1 - av) * (1 - SmoothStep(0.f, 0.09f * (1 - av) + 0.01f, au));
        float d = std::sqrt(u * u + v * v);
        float core = 1 - SmoothStep(0.f, 0.3f, d);
        return std::max({rayH, rayV, core});
    });
}

std::shared_ptr<engine::Sprite> ConfettiArt::Disc() {
    return Paint("confetti-disc", [](float u, float v) {
        float d = std::sqrt(u * u + v * v);
        return Coverage((d - 0.92f) * SIZE * 0.5f);
    });
}

} // namespace Kelvo::Art
