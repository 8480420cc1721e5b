#pragma once
// A marker in the scene where the screenshot tool sits; screenshots are taken by
// `kelvo play --screenshot` and the gallery.
#include "engine/core/Behaviour.h"

namespace Kelvo {

class ScreenshotTool : public engine::Behaviour {};

} // namespace Kelvo
