#pragma once
// The popup that offers the hand-made special level due now: play it, or
// skip it, which moves the special levels on by one.
#include "ui/ScreenLevelOffer.h"

namespace Kelvo {

namespace WSP {
struct SpecialLevelConfig;
}

/// iconLevel shows the level's own icon at its native size.
class ScreenSpecialLevel : public ScreenLevelOffer {
public:
    /// The drawing shown in place of the icon when the level has none.
    engine::Ref<engine::SceneObject> iconFallback;
    /// The slot's level the popup offers, set by the game controller before it shows; may be null.
    const WSP::SpecialLevelConfig* specialLevel = nullptr;

    void Show() override;

protected:
    void Play() override;
    void GiveUp(bool isClose) override;

private:
    void ShowIcon();
};

} // namespace Kelvo
