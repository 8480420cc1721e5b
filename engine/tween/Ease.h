#pragma once
// Easing curves for tweens: the classic Penner set.

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 for every curve. Back and
/// elastic curves leave [0, 1] in between. t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t);

} // namespace engine
