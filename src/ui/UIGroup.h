#pragma once
// The one screen group of a scene: the list of its screens, showing and
// hiding them with their stacking rules, and which screen is in front.
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"
#include "ui/Screens.h"

#include <vector>

namespace engine {
class Canvas;
class CanvasScaler;
class EventSystem;
class Text;
} // namespace engine

namespace Kelvo {

class UIGroup : public _BaseBehaviour, public IGroup {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::EventSystem> eventSystem;
    engine::Ref<engine::Text> textHello;

    /// False until a group has registered itself and its screens.
    static bool IsLocated;

    /// Every ScreenUI below the group, inactive ones included, in hierarchy order
    /// (looked up once and cached).
    const std::vector<engine::Ref<ScreenUI>>& ListScreen();

    void LocateGroup() override;

    Kelvo::ScreenInGame* ScreenInGame() const { return Pool::Get<Kelvo::ScreenInGame>(); }
    Kelvo::ScreenLevelWin* ScreenLevelWin() const { return Pool::Get<Kelvo::ScreenLevelWin>(); }
    Kelvo::ScreenLevelLose* ScreenLevelLose() const { return Pool::Get<Kelvo::ScreenLevelLose>(); }
    Kelvo::ScreenSetting* ScreenSetting() const { return Pool::Get<Kelvo::ScreenSetting>(); }
    Kelvo::ScreenGiftBox* ScreenGiftBox() const { return Pool::Get<Kelvo::ScreenGiftBox>(); }
    Kelvo::ScreenShop* ScreenShop() const { return Pool::Get<Kelvo::ScreenShop>(); }
    Kelvo::ScreenRewardUnlock* ScreenRewardUnlock() const { return Pool::Get<Kelvo::ScreenRewardUnlock>(); }
    Kelvo::ScreenSpecialLevel* ScreenSpecialLevel() const { return Pool::Get<Kelvo::ScreenSpecialLevel>(); }
    Kelvo::ScreenBossLevel* ScreenBossLevel() const { return Pool::Get<Kelvo::ScreenBossLevel>(); }
    Kelvo::ScreenConfirm* ScreenConfirm() const { return Pool::Get<Kelvo::ScreenConfirm>(); }
    Kelvo::ScreenPrivacyChoices* ScreenPrivacyChoices() const { return Pool::Get<Kelvo::ScreenPrivacyChoices>(); }
    Kelvo::ScreenDaily* ScreenDaily() const { return Pool::Get<Kelvo::ScreenDaily>(); }
    Kelvo::ScreenStats* ScreenStats() const { return Pool::Get<Kelvo::ScreenStats>(); }
    Kelvo::ScreenLanguage* ScreenLanguage() const { return Pool::Get<Kelvo::ScreenLanguage>(); }

    void ShowScreen(ScreenUI* screen);
    void HideScreen(ScreenUI* screen, bool isUseEffect);
    void HideAllScreens();
    int CountScreenShowing();
    bool IsPauseGame();

    void Start() override;
    void OnDestroy() override;

private:
    void OnScreenShow(ScreenUI* screen);
    void OnScreenHideDone();
    std::vector<engine::Ref<ScreenUI>> m_ListScreen;
    bool m_ListBuilt = false;
    bool m_Subscribed = false;
};

} // namespace Kelvo
