#pragma once
// Stand-in for the consent SDK: consent information, the consent form and the
// player's choice in it, answered from the settings. Answers come on the main
// thread, after the worker's delay.
#include "sdk/SdkSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo::Sdk {

class SdkWorker;

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* ToString(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

class UserMessaging {
public:
    /// The id this stand-in reports as the running device's hashed id.
    static constexpr const char* DEVICE_HASHED_ID = "KELVO-DESKTOP-DEVICE";

    using ErrorCallback = std::function<void(std::optional<std::string> error)>;

    UserMessaging(const SdkSettings::Consent& settings, SdkWorker& worker);

    /// A request that names this device as a test device with the EEA debug
    /// geography answers as in the EEA: consent required, a form available.
    void Update(const ConsentRequestParameters& request, ErrorCallback onDone);
    ConsentStatus GetConsentStatus() const { return m_Status; }
    bool IsConsentFormAvailable() const { return m_FormAvailable; }
    void LoadForm(ErrorCallback onLoaded);
    /// Shows the loaded form; the player's choice is recorded and the status becomes Obtained.
    void ShowForm(ErrorCallback onDismissed);

    /// Whether data may be used: consent not required, or obtained and granted.
    bool IsConsentGranted() const;
    const std::optional<ConsentRequestParameters>& lastRequest() const { return m_LastRequest; }

private:
    SdkSettings::Consent m_Settings;
    SdkWorker& m_Worker;
    ConsentStatus m_Status = ConsentStatus::Unknown;
    bool m_FormAvailable = false;
    bool m_FormLoaded = false;
    bool m_PlayerGranted = false;
    std::optional<ConsentRequestParameters> m_LastRequest;
};

} // namespace Kelvo::Sdk
