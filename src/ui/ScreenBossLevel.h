#pragma once
// The popup that offers the next bonus (screw-sort) level: play it now, or
// give it up and carry on with the normal levels.
#include "ui/ScreenLevelOffer.h"

namespace Kelvo {

/// iconLevel is authored artwork; code never changes it.
class ScreenBossLevel : public ScreenLevelOffer {
protected:
    void Play() override;
    void GiveUp(bool isClose) override;
};

} // namespace Kelvo
