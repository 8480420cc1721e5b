#pragma once
// Keeps room for a banner advertisement in a screen's layout.
#include "core/BaseBehaviour.h"

namespace Kelvo {

class BannerAdsUI : public BaseBehaviour {
public:
    static constexpr float MIN_HEIGHT = 100, MAX_HEIGHT = 400;
    /// Height in canvas units, clamped to 100..400, on the rectangle and the layout element.
    void SetSize(float size);
};

} // namespace Kelvo
