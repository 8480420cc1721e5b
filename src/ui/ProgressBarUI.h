#pragma once
// A bar filled by a fraction, set at once or filled over 0.3 s.
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace Kelvo {

class ProgressBarUI : public engine::Behaviour {
public:
    static constexpr float FILL_TIME = 0.3f;
    engine::Ref<engine::Image> imageFill;

    /// Fractions are held to 0..1.
    void SetProgress(float fraction);
    float progress() const;
    /// Jumps to `from`, then fills to `to`; a running fill is cut off. Returns
    /// the sequence so callers can follow its end.
    engine::Sequence ShowProgress(float from, float to);

    void OnDestroy() override;
};

} // namespace Kelvo
