#include "ui/ScreenSetting.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/LocalizationWrapper.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "effects/FeedbackPorts.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesConfig.h"
#include "services/ServicesController.h"
#include "ui/LocalizationWrapper.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"
#include "ui/UiTracking.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Kelvo {
namespace {

using UiTracking::Push;

void ShowOneOf(const engine::Ref<engine::Image>& on, const engine::Ref<engine::Image>& off, bool isOn) {
    if (on) on->sceneObject().SetActive(isOn);
    if (off) off->sceneObject().SetActive(!isOn);
}

} // namespace

void ScreenSetting::Show() {
    ScreenUI::Show();
    ShowIcons();
    ShowLanguage();
}

void ScreenSetting::Start() {
    if (m_Bound) return;
    m_Bound = true;
    SetEvent(btnClose.Get(), WhileAlive(this, &ScreenSetting::Hide));
    SetEvent(btnRestart.Get(), WhileAlive(this, &ScreenSetting::OnRestart));
    SetEvent(btnShop.Get(), WhileAlive(this, &ScreenSetting::OnShop));
    SetEvent(btnSound.Get(), WhileAlive(this, &ScreenSetting::ToggleSound));
    SetEvent(btnVibrate.Get(), WhileAlive(this, &ScreenSetting::ToggleVibrate));
    SetEvent(btnPrivacyPolicy.Get(), WhileAlive(this, &ScreenSetting::OnPrivacyPolicy));
    SetEvent(btnPrivacyChoices.Get(), WhileAlive(this, &ScreenSetting::OnPrivacyChoices));
    SetEvent(btnDaily.Get(), WhileAlive(this, &ScreenSetting::OnDaily));
    SetEvent(btnStats.Get(), WhileAlive(this, &ScreenSetting::OnStats));
    SetEvent(btnContactUs.Get(), WhileAlive(this, &ScreenSetting::OnContactUs));
    SetEvent(btnLanguage.Get(), WhileAlive(this, &ScreenSetting::OnLanguage));
    engine::Ref<ScreenSetting> self(this);
    m_LanguageListener = LocalizationWrapper::AddLanguageListener([self] {
        if (self) self->ShowLanguage();
    });
}

void ScreenSetting::OnDestroy() {
    if (m_LanguageListener) LocalizationWrapper::RemoveLanguageListener(m_LanguageListener);
}

void ScreenSetting::ShowLanguage() {
    if (const LanguageInfo* l = LocalizationWrapper::FindLanguage(LocalizationWrapper::Language()))
        LocalizationWrapper::Verbatim(textLanguage.Get(), l->nativeName);
}

void ScreenSetting::OnLanguage() {
    // Over the settings, which are there again, in the new language, once the picker closes.
    if (UIGroup* ui = UI()) ui->ShowScreen(ui->ScreenLanguage());
}

void ScreenSetting::ShowIcons() {
    auto p = PlayerData();
    ShowOneOf(iconSoundOn, iconSoundOff, p->isSoundOn);
    ShowOneOf(iconVibrateOn, iconVibrateOff, p->isVibrateOn);
}

void ScreenSetting::OnRestart() {
    // The failure pattern; the vibration group keeps quiet when vibration is off.
    if (auto* vibration = Pool::Find<IVibrationGroup>()) vibration->PlayLose();
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam(Boxed(std::string("replay"))));
    Push(TrackingEvent::ClickBtnReplay());
}

void ScreenSetting::OnShop() {
    Push(TrackingEvent::ClickBtnShop());
    UIGroup* ui = UI();
    if (!ui) return;
    // The shop lies below the popups: this one makes way for it.
    ui->HideScreen(this, false);
    ui->ShowScreen(ui->ScreenShop());
}

void ScreenSetting::ToggleSound() {
    Push(TrackingEvent::ClickBtnSound());
    if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetPlayerData([](PlayerSecret& p) { p.isSoundOn = !p.isSoundOn; });
    ShowIcons();
}

void ScreenSetting::ToggleVibrate() {
    Push(TrackingEvent::ClickBtnVibrate());
    if (GamePlayGroup* gameplay = GamePlay())
        gameplay->SetPlayerData([](PlayerSecret& p) { p.isVibrateOn = !p.isVibrateOn; });
    ShowIcons();
}

void ScreenSetting::OnPrivacyPolicy() {
    if (auto* services = Controllers::Get<ServicesController>()) services->OpenPrivacyPolicyURL();
    Push(TrackingEvent::ClickBtnPrivacy());
}

void ScreenSetting::OnPrivacyChoices() {
    // Over the settings, which are there again once the choices close.
    if (UIGroup* ui = UI()) ui->ShowScreen(ui->ScreenPrivacyChoices());
}

void ScreenSetting::OnDaily() {
    if (UIGroup* ui = UI()) ui->ShowScreen(ui->ScreenDaily());
}

void ScreenSetting::OnStats() {
    if (UIGroup* ui = UI()) ui->ShowScreen(ui->ScreenStats());
}

// ---------------------------------------------------------------- contact us

void ScreenSetting::OnContactUs() {
    auto* services = Controllers::Get<ServicesController>();
    if (!services) return;
    // The mail client cannot be handed the file, so the notice tells where it is.
    const bool opened = services->SendEmail();
    ToastGroup* toasts = Pool::Get<ToastGroup>();
    ToastNotify* notify = toasts ? toasts->Notify() : nullptr;
    if (!notify) return;
    notify->SetContent(opened ? TEXT_MAIL_READY : TEXT_WRITE_TO);
    if (!opened) LocalizationWrapper::Translation(notify->TxtContent.Get(), TEXT_WRITE_TO, "\n" + services->config->emailSupport);
    notify->Show();
}

} // namespace Kelvo
