/*
 * Models the consent flow in the order Update, LoadForm, ShowForm, each step relying on state the
 * one before it left. Results are applied in main-thread callbacks after the delay, so the getters
 * show the old state until then. A null callback skips the answer but not the state change.
 */
#include "sdk/UserMessaging.h"

#include "sdk/SdkWorker.h"

#include <algorithm>

namespace Kelvo::Sdk {

const char* ToString(ConsentStatus s) {
    switch (s) {
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Obtained: return "Obtained";
    default: return "Unknown";
    }
}

namespace {
// The match is exact and case-sensitive; any other text, such as "required", gives Unknown.
ConsentStatus Parse(const std::string& s) {
    for (auto v : {ConsentStatus::Required, ConsentStatus::NotRequired, ConsentStatus::Obtained})
        if (s == ToString(v)) return v;
    return ConsentStatus::Unknown;
}
std::optional<std::string> ErrorOf(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}
} // namespace

UserMessaging::UserMessaging(const SdkSettings::Consent& settings, SdkWorker& worker)
    : m_Settings(settings), m_Worker(worker) {}

// Callbacks capture `this`: the worker that calls them back is stopped before this object goes.
void UserMessaging::Update(const ConsentRequestParameters& request, ErrorCallback onDone) {
    m_LastRequest = request;
    const auto& ids = request.testDeviceHashedIds;
    // Worked out now and captured as a bool, because the request is a reference that may be gone
    // when the callback runs.
    bool eeaTest = request.debugGeography == DebugGeography::EEA &&
                   std::find(ids.begin(), ids.end(), DEVICE_HASHED_ID) != ids.end();
    m_Worker.AfterOnMain(m_Settings.delayMs, [this, eeaTest, cb = std::move(onDone)] {
        auto error = ErrorOf(m_Settings.updateError);
        // A failed update leaves the earlier status and form availability as they were.
        if (!error) {
            // With the setting "NotRequired", a first EEA test request still gives Required, so
            // the form can be tried.
            m_Status = eeaTest && m_Status != ConsentStatus::Obtained ? ConsentStatus::Required
                                                                      : Parse(m_Settings.status);
            m_FormAvailable = eeaTest || m_Settings.formAvailable;
            // A choice made in an earlier run comes back with the status.
            if (m_Status == ConsentStatus::Obtained) m_PlayerGranted = m_Settings.playerGrants;
        }
        if (cb) cb(error);
    });
}

void UserMessaging::LoadForm(ErrorCallback onLoaded) {
    m_Worker.AfterOnMain(m_Settings.delayMs, [this, cb = std::move(onLoaded)] {
        auto error = m_FormAvailable ? ErrorOf(m_Settings.loadError) : std::optional<std::string>("no form available");
        // A failed load also clears an earlier success, so ShowForm then answers with an error.
        m_FormLoaded = !error;
        if (cb) cb(error);
    });
}

void UserMessaging::ShowForm(ErrorCallback onDismissed) {
    m_Worker.AfterOnMain(m_Settings.delayMs, [this, cb = std::move(onDismissed)] {
        auto error = m_FormLoaded ? ErrorOf(m_Settings.showError) : std::optional<std::string>("form not loaded");
        if (!error) {
            m_PlayerGranted = m_Settings.playerGrants;
            // Obtained means the player answered, not that they agreed; a refusal is kept in
            // m_PlayerGranted.
            m_Status = ConsentStatus::Obtained;
        }
        if (cb) cb(error);
    });
}

bool UserMessaging::IsConsentGranted() const {
    // Unknown and Required both fall through to false, so nothing is granted before a successful
    // update.
    if (m_Status == ConsentStatus::NotRequired) return true;
    return m_Status == ConsentStatus::Obtained && m_PlayerGranted;
}

} // namespace Kelvo::Sdk
