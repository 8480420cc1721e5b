#pragma once
// The game scene's feedback groups, authored in code: sound (with its clips),
// vibration and the two confetti emitters with their particle systems.
namespace engine {
class Transform;
}

namespace Kelvo::Scenes {

/// Builds the groups as roots of the active scene. The win confetti hangs under
/// `camera` so its area stays on screen; `viewHalfHeight` is the camera's
/// orthographic size, which sets that area.
void BuildFeedbackGroups(engine::Transform& camera, float viewHalfHeight);

} // namespace Kelvo::Scenes
