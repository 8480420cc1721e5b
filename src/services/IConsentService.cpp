#include "services/IConsentService.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Kelvo {

bool ConsentRecord::Has() { return engine::PlayerPrefs::HasKey(IS_ACCEPT_CONSENT); }

void ConsentRecord::Write() {
    engine::PlayerPrefs::SetInt(IS_ACCEPT_CONSENT, 1);
    engine::PlayerPrefs::Save();
}

void ConsentMock::CheckConsent(std::function<void(bool)> onConsentState) {
    if (onConsentState) onConsentState(IsHaveConsent());
}

} // namespace Kelvo
