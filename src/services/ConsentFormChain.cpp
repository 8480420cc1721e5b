#include "services/ConsentFormChain.h"

#include "sdk/UserMessaging.h"
#include "services/IConsentService.h"

#include "engine/core/Log.h"

namespace Kelvo {

struct ConsentFormChain::State {
    Sdk::UserMessaging& consent;
    bool isCMPDontShow = false;
};

namespace {
void LoadForm(const std::shared_ptr<ConsentFormChain::State>& state);
}

ConsentFormChain::ConsentFormChain(Sdk::UserMessaging& consent) : m_State(std::make_shared<State>(State{consent})) {}

ConsentFormChain::~ConsentFormChain() = default;

bool ConsentFormChain::IsSettled() const {
    return m_State->isCMPDontShow || m_State->consent.GetConsentStatus() == Sdk::ConsentStatus::Obtained;
}

void ConsentFormChain::Request(const std::string& testDeviceHashedId) {
    Sdk::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    if (!testDeviceHashedId.empty()) {
        engine::Log::WarningDetail("Enable CMP Test");
        request.debugGeography = Sdk::DebugGeography::EEA;
        request.testDeviceHashedIds = {testDeviceHashedId};
    }
    // Answers come after the chain may be gone: they hold it weakly.
    std::weak_ptr<State> weak = m_State;
    m_State->consent.Update(request, [weak](std::optional<std::string> error) {
        auto s = weak.lock();
        if (!s) return;
        if (error) {
            engine::Log::Error(*error);
            s->isCMPDontShow = true;
            return;
        }
        if (s->consent.IsConsentFormAvailable()) LoadForm(s);
        else s->isCMPDontShow = true;
    });
}

namespace {
void LoadForm(const std::shared_ptr<ConsentFormChain::State>& state) {
    std::weak_ptr<ConsentFormChain::State> weak = state;
    state->consent.LoadForm([weak](std::optional<std::string> loadError) {
        auto s = weak.lock();
        if (!s) return;
        if (loadError) {
            s->isCMPDontShow = true;
            engine::Log::Error(*loadError);
            return;
        }
        if (s->consent.GetConsentStatus() == Sdk::ConsentStatus::Required) {
            s->consent.ShowForm([weak](std::optional<std::string> showError) {
                auto c = weak.lock();
                if (!c) return;
                if (showError) {
                    c->isCMPDontShow = true;
                    engine::Log::Error(*showError);
                    return;
                }
                // The form's answer is the player's latest word, as one in the privacy panel is.
                ConsentRecord::SetPlayerChoice(c->consent.IsConsentGranted());
            });
        } else if (s->consent.GetConsentStatus() != Sdk::ConsentStatus::Obtained) {
            // No form will be shown for this status: the start-up goes on without one.
            s->isCMPDontShow = true;
        }
    });
}
} // namespace

} // namespace Kelvo
