#pragma once
// A ball marker of a hand-authored tube: its sprite tells the ball's colour.
#include "core/_BaseBehaviour.h"
#include "engine/core/SpriteRenderer.h"

namespace Kelvo::WSP {

class CustomBall : public _BaseBehaviour {
public:
    /// The look showing the colour; when unset, the first renderer on or under the marker.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    engine::SpriteRenderer* Renderer() const;
};

} // namespace Kelvo::WSP
