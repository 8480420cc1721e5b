#pragma once
// The settings popup: sound and vibration switches, restart, the shop, the
// privacy policy, the privacy choices, the daily puzzle, the statistics and the
// way to reach support.
#include "ui/ScreenUI.h"

namespace engine {
class Image;
class Text;
}

namespace Kelvo {

class ScreenSetting : public ScreenUI {
public:
    /// The notice after Contact us: the mail is open, or (no mail client) the address follows.
    static constexpr const char* TEXT_MAIL_READY = "Your mail is ready: please attach\nlog.txt from the game's folder";
    static constexpr const char* TEXT_WRITE_TO = "Write to us at";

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
    /// Writes the support file and opens a mail to support; a notice says what to do next.
    engine::Ref<engine::Button> btnContactUs;
    /// Opens the language picker; its caption names the language in force.
    engine::Ref<engine::Button> btnLanguage;
    engine::Ref<engine::Text> textLanguage;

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
    void OnContactUs();
    void OnLanguage();
    void ShowLanguage();
    void OnDestroy() override;
    int m_LanguageListener = 0;
    void ShowIcons();

    bool m_Bound = false;
};

} // namespace Kelvo
