#pragma once
// Every screen class of the game, one instance each under the UI group. The
// screens' own content is built by the issues that bring each one; here they
// carry what the framework and the UI controller call.
#include "ui/ScreenBossLevel.h"
#include "ui/ScreenConfirm.h"
#include "ui/ScreenGiftBox.h"
#include "ui/ScreenInGame.h"
#include "ui/ScreenSetting.h"
#include "ui/ScreenSpecialLevel.h"
#include "ui/ScreenUI.h"
#include "ui/shop/ScreenShop.h"

#include <string>

namespace Kelvo {

namespace WSP {
struct SpecialLevelConfig;
}

class ScreenLevelWin : public ScreenUI {
public:
    /// Gold paid for the win, set before the screen shows.
    int numberGoldAdd = 0;
    /// The mode of the level that was won, set before the screen shows.
    std::string gameMode;
};

class ScreenLevelLose : public ScreenUI {};
class ScreenRewardUnlock : public ScreenUI {};

} // namespace Kelvo
