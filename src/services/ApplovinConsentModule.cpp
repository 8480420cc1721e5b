#include "services/ApplovinConsentModule.h"

#include "core/RunningPlatform.h"
#include "sdk/ConsentDialogSdk.h"

#include "engine/core/Log.h"

#include <atomic>
#include <mutex>

namespace Kelvo {

struct ApplovinConsentModule::Pending {
    std::mutex mutex;
    std::function<void(bool)> callback;
    std::atomic<bool> answered{false};
    int listenerId = 0;
    Sdk::IConsentDialogSdk* sdk = nullptr;
};

namespace {
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}
} // namespace

ApplovinConsentModule::ApplovinConsentModule(AdsConfig config, Sdk::IConsentDialogSdk& sdk)
    : m_ApplovinConfig(std::move(config)), m_Sdk(sdk) {}

// The SDK is not touched here: at shutdown it may be gone first. A listener left
// behind finds its pending check gone and does nothing.
ApplovinConsentModule::~ApplovinConsentModule() {
    if (!m_OnConsentState) return;
    std::lock_guard lock(m_OnConsentState->mutex);
    m_OnConsentState->answered = true;
    m_OnConsentState->callback = nullptr;
}

void ApplovinConsentModule::CheckConsent(std::function<void(bool)> onConsentState) {
    if (IsHaveConsent()) {
        if (onConsentState) onConsentState(true);
        return;
    }
    AdsPlatformConfig& entry = RunningPlatform::IsAndroid() ? m_ApplovinConfig.android : m_ApplovinConfig.ios;
    entry.appID = Trim(entry.appID);
    if (entry.appID.empty()) {
        engine::Log::Error("Applovin ID null, cannot init SDK for Consent");
        if (onConsentState) onConsentState(false);
        return;
    }
    if (m_OnConsentState) {
        // A check already waits for the SDK: the newer caller takes its answer.
        std::lock_guard lock(m_OnConsentState->mutex);
        m_OnConsentState->callback = std::move(onConsentState);
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->callback = std::move(onConsentState);
    pending->sdk = &m_Sdk;
    m_OnConsentState = pending;
    std::weak_ptr<Pending> weak = pending;
    {
        std::lock_guard lock(pending->mutex);
        pending->listenerId = m_Sdk.AddInitializedListener([weak](Sdk::ConsentDialogState state) {
            auto p = weak.lock();
            if (!p || p->answered.exchange(true)) return;
            std::function<void(bool)> cb;
            {
                std::lock_guard lock(p->mutex);
                cb = std::move(p->callback);
                p->callback = nullptr;
                if (p->listenerId) p->sdk->RemoveInitializedListener(p->listenerId);
                p->listenerId = 0;
            }
            // Recording consent is the caller's, on the main thread: the store is not thread-safe.
            if (cb) cb(state == Sdk::ConsentDialogState::DoesNotApply);
        });
    }
    m_Sdk.SetSdkKey(entry.appID);
    m_Sdk.InitializeSdk();
}

} // namespace Kelvo
