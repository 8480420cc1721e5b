#pragma once
// The consent gate's waiting mark: a ring of dots, brightest at the head,
// drawn at its object's rotation (the gate turns the object, the ring follows).
#include "engine/ui/Graphic.h"

namespace Kelvo {

class ConsentSpinner final : public engine::Graphic {
public:
    int dots = 10;
    float dotSize = 0.16f; ///< of the ring's diameter

    void Draw(std::vector<engine::DrawItem>& out, const engine::UiDrawContext& ctx) const override;
};

} // namespace Kelvo
