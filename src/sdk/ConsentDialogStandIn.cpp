#include "sdk/ConsentDialogStandIn.h"

#include "sdk/SdkSettings.h"
#include "sdk/SdkWorker.h"

#include "engine/core/Log.h"

#include <map>
#include <mutex>
#include <vector>

namespace Kelvo::Sdk {
const char* ToString(ConsentDialogState s) {
    switch (s) {
    case ConsentDialogState::Applies: return "Applies";
    case ConsentDialogState::DoesNotApply: return "DoesNotApply";
    default: return "Unknown";
    }
}

ConsentDialogState ParseConsentDialogState(const std::string& text) {
    if (text == "Applies") return ConsentDialogState::Applies;
    if (text == "DoesNotApply") return ConsentDialogState::DoesNotApply;
    return ConsentDialogState::Unknown;
}

std::optional<ConsentDialogStandIn::Settings> ConsentDialogStandIn::FromJsonText(const std::string& text) {
    std::optional<SdkSettings> all = SdkSettings::FromJsonText(text);
    if (!all) return std::nullopt;
    return all->consentDialog;
}

struct ConsentDialogStandIn::State {
    Settings settings;
    mutable std::mutex mutex;
    std::string key;
    int starts = 0;
    int nextId = 0;
    std::map<int, InitializedListener> listeners;

    void Fire() {
        std::vector<std::pair<int, InitializedListener>> copy;
        {
            std::lock_guard lock(mutex);
            copy.assign(listeners.begin(), listeners.end());
        }
        const ConsentDialogState state = ParseConsentDialogState(settings.state);
        for (auto& [id, listener] : copy) {
            {
                std::lock_guard lock(mutex);
                if (!listeners.count(id)) continue; // removed by an earlier listener
            }
            if (listener) listener(state);
        }
    }
};

ConsentDialogStandIn::ConsentDialogStandIn(Settings settings)
    : m_State(std::make_shared<State>()), m_Worker(std::make_unique<SdkWorker>()) {
    m_State->settings = std::move(settings);
}

// The worker goes first, so no event reaches a listener after this.
ConsentDialogStandIn::~ConsentDialogStandIn() { m_Worker.reset(); }

void ConsentDialogStandIn::SetSdkKey(const std::string& key) {
    std::lock_guard lock(m_State->mutex);
    m_State->key = key;
}

void ConsentDialogStandIn::InitializeSdk() {
    {
        std::lock_guard lock(m_State->mutex);
        ++m_State->starts;
    }
    engine::Log::Info(std::string("Consent dialog state on start: ") +
                      ToString(ParseConsentDialogState(m_State->settings.state)));
    if (!m_State->settings.initializes) return;
    if (m_State->settings.initDelayMs <= 0) {
        m_State->Fire();
        return;
    }
    m_Worker->After(m_State->settings.initDelayMs, [state = m_State] { state->Fire(); });
}

int ConsentDialogStandIn::AddInitializedListener(InitializedListener listener) {
    std::lock_guard lock(m_State->mutex);
    const int id = ++m_State->nextId;
    m_State->listeners.emplace(id, std::move(listener));
    return id;
}

void ConsentDialogStandIn::RemoveInitializedListener(int id) {
    std::lock_guard lock(m_State->mutex);
    m_State->listeners.erase(id);
}

const std::string& ConsentDialogStandIn::sdkKey() const { return m_State->key; }

int ConsentDialogStandIn::initializeCount() const {
    std::lock_guard lock(m_State->mutex);
    return m_State->starts;
}

} // namespace Kelvo::Sdk
