#pragma once
// Consent through the ad network's SDK: consent on record passes at once;
// otherwise the SDK is started with the platform's key and its "initialised"
// event says whether the consent dialog applies. Only DoesNotApply passes;
// Unknown and Applies (and a missing key) ask the player.
#include "services/IConsentService.h"
#include "services/ServicesConfig.h"

#include <memory>

namespace Kelvo {

namespace Sdk {
class IConsentDialogSdk;
}

class ApplovinConsentModule final : public IConsentService {
public:
    ApplovinConsentModule(AdsConfig config, Sdk::IConsentDialogSdk& sdk);
    ~ApplovinConsentModule() override;

    /// The answer from the SDK comes on the SDK's thread, once: the first
    /// "initialised" event after this call; later ones are not heard.
    void CheckConsent(std::function<void(bool)> onConsentState) override;
    bool IsHaveConsent() override { return ConsentRecord::Has(); }
    void SetAcceptConsent() override { ConsentRecord::Write(); }

    const AdsConfig& config() const { return m_ApplovinConfig; }

private:
    struct Pending;
    AdsConfig m_ApplovinConfig;
    Sdk::IConsentDialogSdk& m_Sdk;
    /// Shared with the SDK's listener, which may outlive nothing but may run late.
    std::shared_ptr<Pending> m_OnConsentState;
};

} // namespace Kelvo
