#pragma once
#include "engine/core/Transform.h"

namespace Kelvo {

/// The cheat panel under the persistent module holder (once per run) and its
/// controller among the scene's controllers.
void AddCheatCode(engine::Transform& controllers);

} // namespace Kelvo
