#pragma once
// The game is laid out for a portrait 9:16 screen. On a target of any other
// shape it is drawn in the largest 9:16 rectangle that fits, centred, with
// bars (letterbox or pillarbox) on the spare sides.
#include "engine/core/Math.h"

namespace engine {

struct PlayArea {
    int x = 0, y = 0, width = 0, height = 0;

    /// The largest aspectW:aspectH rectangle centred in a target of targetW×targetH pixels.
    /// A target with no area gives an empty rectangle.
    static PlayArea Fit(int targetW, int targetH, int aspectW = 9, int aspectH = 16);
    /// A target pixel in play-area pixels (may fall outside the area).
    Vector2 FromTarget(Vector2 p) const { return {p.x - x, p.y - y}; }
    bool empty() const { return width <= 0 || height <= 0; }
};

inline PlayArea PlayArea::Fit(int targetW, int targetH, int aspectW, int aspectH) {
    if (targetW <= 0 || targetH <= 0 || aspectW <= 0 || aspectH <= 0) return {};
    PlayArea a;
    if (static_cast<long long>(targetW) * aspectH > static_cast<long long>(targetH) * aspectW) {
        a.height = targetH;
        a.width = std::max(1, static_cast<int>((static_cast<long long>(targetH) * aspectW + aspectH / 2) / aspectH));
    } else {
        a.width = targetW;
        a.height = std::max(1, static_cast<int>((static_cast<long long>(targetW) * aspectH + aspectW / 2) / aspectW));
    }
    a.x = (targetW - a.width) / 2;
    a.y = (targetH - a.height) / 2;
    return a;
}

} // namespace engine
