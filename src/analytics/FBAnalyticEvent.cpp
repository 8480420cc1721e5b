#include "analytics/FBAnalyticEvent.h"

#include "sdk/FacebookSdk.h"

#include "engine/core/Log.h"

namespace Kelvo {

void FBAnalyticEvent::PushEvent(const std::string& eventName, float value, const SharedParams& param) {
    if (IsDisable) return;
    if (!m_Sdk.IsInitialized()) {
        engine::Log::Info("Push Facebook Event Failed: " + eventName);
        m_Cache.push_back({eventName, value, param});
        return;
    }
    engine::Log::Infof("Push Facebook Event: {}, {}", eventName, value);
    m_Sdk.LogAppEvent(eventName, value, param ? param->entries() : Sdk::ValueList{});
}

void FBAnalyticEvent::PushCachedEvents() {
    if (IsDisable || !m_Sdk.IsInitialized() || m_Cache.empty()) return;
    engine::Log::Infof("Push Facebook CachedEvents: {}", m_Cache.size());
    std::vector<AnalyticEventData> cached;
    cached.swap(m_Cache);
    for (const auto& e : cached) PushEvent(e.eventName, e.value, e.param);
}

} // namespace Kelvo
