#pragma once
// Every screen class of the game, one instance each under the UI group. The
// screens' own content is built by the issues that bring each one; here they
// carry what the framework and the UI controller call.
#include "ui/ScreenInGame.h"
#include "ui/ScreenUI.h"
#include "ui/results/ResultScreens.h"

#include <string>

namespace Kelvo {

namespace WSP {
struct SpecialLevelConfig;
}

class ScreenSetting : public ScreenUI {};
class ScreenGiftBox : public ScreenUI {};
class ScreenShop : public ScreenUI {
public:
    /// Works out again which backgrounds the player's level has unlocked.
    virtual void UpdateItemBackgroundUnlock() {}
};
class ScreenSpecialLevel : public ScreenUI {
public:
    /// The slot's level the popup offers, set before it shows; may be null.
    const WSP::SpecialLevelConfig* specialLevel = nullptr;
};
class ScreenBossLevel : public ScreenUI {};
class ScreenConfirm : public ScreenUI {};

} // namespace Kelvo
