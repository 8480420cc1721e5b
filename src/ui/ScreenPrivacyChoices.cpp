/*
 * Shows whether consent is granted and hands the player's answer to the services controller; the
 * popup keeps no copy of that state, so its caption is read back from the controller on each show
 * and after each answer.
 */
#include "ui/ScreenPrivacyChoices.h"

#include "core/LocalizationWrapper.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "services/ServicesController.h"
#include "ui/UiTracking.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Kelvo {

void ScreenPrivacyChoices::Show() {
    ScreenUI::Show();
    ShowState();
}

void ScreenPrivacyChoices::Start() {
    // A repeated Start leaves the handlers as first bound.
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<ScreenPrivacyChoices> self(this);
    SetEvent(btnClose.Get(), WhileAlive(this, &ScreenPrivacyChoices::Hide));
    SetEvent(btnDecline.Get(), [self] {
        if (self) self->Choose(false);
    });
    SetEvent(btnAccept.Get(), [self] {
        if (self) self->Choose(true);
    });
    SetEvent(btnPrivacyPolicy.Get(), WhileAlive(this, &ScreenPrivacyChoices::OnPrivacyPolicy));
}

void ScreenPrivacyChoices::Choose(bool accepted) {
    // A tap while the popup fades out would answer again.
    if (!IsShow) return;
    if (auto* services = Controllers::Get<ServicesController>()) services->SetPlayerConsent(accepted);
    // Has to come after SetPlayerConsent, or the caption would still give the previous answer.
    ShowState();
    Hide();
}

void ScreenPrivacyChoices::OnPrivacyPolicy() {
    if (auto* services = Controllers::Get<ServicesController>()) services->OpenPrivacyPolicyURL();
    // Tracked even when there is no controller to open the page.
    UiTracking::Push(TrackingEvent::ClickBtnPrivacy());
}

void ScreenPrivacyChoices::ShowState() {
    engine::Text* text = textState.Get();
    if (!text) return;
    auto* services = Controllers::Get<ServicesController>();
    // A missing controller reads as off, so sharing is announced only when consent is reported
    // granted.
    LocalizationWrapper::Caption(text, services && services->IsConsentGranted() ? N_("Personalised ads and data sharing are on")
                                                                                 : N_("Personalised ads and data sharing are off"));
}

} // namespace Kelvo
