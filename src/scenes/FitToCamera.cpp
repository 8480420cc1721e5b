#include "scenes/FitToCamera.h"

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Kelvo::Scenes {

void FitToCamera::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || authoredHeight <= 0) return;
    // Cover both the height and (for wide windows) the width of the view.
    float byHeight = 2.f * cam->orthographicSize / authoredHeight;
    float byWidth = 2.f * cam->orthographicSize * cam->aspect() / (authoredHeight * 9.f / 16.f);
    float s = std::max(byHeight, byWidth);
    transform().localScale = {s, s, 1};
}

} // namespace Kelvo::Scenes
