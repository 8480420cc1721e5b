#include "services/ConsentSpinner.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Kelvo {

void ConsentSpinner::Draw(std::vector<engine::DrawItem>& out, const engine::UiDrawContext& ctx) const {
    const engine::Rect r = ctx.screenRect;
    const float side = std::min(r.width, r.height);
    if (side <= 0 || dots <= 0) return;
    const float dot = side * dotSize;
    const float radius = (side - dot) * 0.5f;
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    constexpr float DEG = 3.14159265f / 180.f;
    const float turn = transform().localRotation;
    for (int i = 0; i < dots; ++i) {
        // Counter-clockwise on screen, as the rotation turns; the head leads.
        const float a = (turn + 90.f - 360.f * i / dots) * DEG;
        engine::DrawItem item;
        item.kind = engine::DrawItem::Shape;
        item.shape.form = engine::DrawShape::Form::Ellipse;
        const float k = 1.f - 0.6f * i / dots;
        const float d = dot * (0.6f + 0.4f * k);
        item.shape.rect = {cx + radius * std::cos(a) - d * 0.5f, cy - radius * std::sin(a) - d * 0.5f, d, d};
        engine::Color c = color;
        c.a *= 0.25f + 0.75f * k;
        item.shape.color = ctx.Tint(c);
        out.push_back(item);
    }
}

} // namespace Kelvo
