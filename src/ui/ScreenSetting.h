#pragma once
// The settings popup: sound and vibration switches, restart, the shop, the
// privacy policy and the privacy choices.
#include "ui/ScreenUI.h"

namespace engine {
class Image;
}

namespace Kelvo {

class ScreenSetting : public ScreenUI {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Button> btnSound;
    engine::Ref<engine::Image> iconSoundOn;
    engine::Ref<engine::Image> iconSoundOff;
    engine::Ref<engine::Button> btnVibrate;
    engine::Ref<engine::Image> iconVibrateOn;
    engine::Ref<engine::Image> iconVibrateOff;
    engine::Ref<engine::Button> btnPrivacyPolicy;
    /// Opens the privacy choices over the settings, to change the answer given at the first start.
    engine::Ref<engine::Button> btnPrivacyChoices;
    /// The daily puzzle and the statistics, each opened over the settings.
    engine::Ref<engine::Button> btnDaily;
    engine::Ref<engine::Button> btnStats;

    /// The icons follow the player record.
    void Show() override;
    void Start() override;

private:
    void OnRestart();
    void OnShop();
    void ToggleSound();
    void ToggleVibrate();
    void OnPrivacyPolicy();
    void OnPrivacyChoices();
    void OnDaily();
    void OnStats();
    void ShowIcons();

    bool m_Bound = false;
};

} // namespace Kelvo
