#pragma once
// Every screen class of the game, one instance each under the UI group. The
// screens' own content is built by the issues that bring each one; here they
// carry what the framework and the UI controller call.
#include "ui/ScreenUI.h"

#include <string>

namespace Kelvo {

namespace WSP {
struct SpecialLevelConfig;
}

class ScreenInGame : public ScreenUI {
public:
    bool IS_PAUSE_GAME() const override { return false; }
    /// The level the caption shows.
    virtual void SetLevel(int level) { m_Level = level; }
    int level() const { return m_Level; }
    /// Binds the booster buttons for the player's AB assignment.
    virtual void SetAbVersion() { ++m_AbVersionCalls; }
    int abVersionCalls() const { return m_AbVersionCalls; }
    /// The screw-sort tutorial's panel; the tutorial shows and hides it.
    engine::Ref<engine::SceneObject> tutorialSSP;

private:
    int m_Level = 0;
    int m_AbVersionCalls = 0;
};

class ScreenLevelWin : public ScreenUI {
public:
    /// Gold paid for the win, set before the screen shows.
    int numberGoldAdd = 0;
    /// The mode of the level that was won, set before the screen shows.
    std::string gameMode;
};

class ScreenLevelLose : public ScreenUI {};
class ScreenSetting : public ScreenUI {};
class ScreenGiftBox : public ScreenUI {};
class ScreenShop : public ScreenUI {};
class ScreenRewardUnlock : public ScreenUI {};
class ScreenSpecialLevel : public ScreenUI {
public:
    /// The slot's level the popup offers, set before it shows; may be null.
    const WSP::SpecialLevelConfig* specialLevel = nullptr;
};
class ScreenBossLevel : public ScreenUI {};
class ScreenConfirm : public ScreenUI {};

} // namespace Kelvo
