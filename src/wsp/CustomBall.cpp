/*
 * Finds a marker's renderer on each call; the fallback search includes inactive children and isn't
 * stored.
 */
#include "wsp/CustomBall.h"

#include "engine/core/SceneObject.h"

namespace Kelvo::WSP {

engine::SpriteRenderer* CustomBall::Renderer() const {
    if (spriteRenderer) return spriteRenderer.Get();
    return sceneObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

} // namespace Kelvo::WSP
