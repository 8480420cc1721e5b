#include "analytics/FirebaseAnalyticModule.h"

#include "analytics/ISetUpSdkService.h"
#include "sdk/FirebaseAnalytics.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Kelvo {

FirebaseAnalyticModule::FirebaseAnalyticModule(Sdk::FirebaseAnalytics& sdk, ISetUpSdkService& setUp,
                                               std::vector<std::string> ignoreList)
    : m_Sdk(sdk), m_SetUp(setUp), m_IgnoreList(std::move(ignoreList)) {}

bool FirebaseAnalyticModule::IsReady() const { return m_SetUp.IsReady(); }

std::string FirebaseAnalyticModule::FirebaseName(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

void FirebaseAnalyticModule::PushEvent(const std::string& eventName, float value, const SharedParams& param) {
    if (IsDisable) return;
    if (!IsReady()) {
        engine::Log::Info("Push Firebase Event Failed: " + eventName);
        m_Cache.push_back({eventName, value, param});
        return;
    }
    if (std::find(m_IgnoreList.begin(), m_IgnoreList.end(), eventName) != m_IgnoreList.end()) return;

    const std::string firebaseName = FirebaseName(eventName);
    if (param)
        if (const AnalyticValue* level = param->Find("level")) {
            if (auto* i = std::get_if<int32_t>(level)) value = static_cast<float>(*i);
            else if (auto* l = std::get_if<int64_t>(level)) value = static_cast<float>(*l);
            else engine::Log::Warning("Firebase: \"level\" of " + eventName + " is not an integer; value kept");
        }

    std::vector<Sdk::FirebaseAnalytics::Parameter> parameters;
    parameters.push_back({Sdk::FirebaseAnalytics::ParameterValue, static_cast<double>(value)});
    parameters.push_back({Sdk::FirebaseAnalytics::ParameterCurrency, std::string("USD")});
    if (param)
        for (const auto& entry : param->entries()) {
            const std::string& key = entry.first;
            const AnalyticValue& v = entry.second;
            engine::Log::Info(key + ": " + Sdk::TypeName(v));
            std::visit(
                [&](const auto& x) {
                    using X = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<X, bool>) parameters.push_back({key, int64_t{x ? 1 : 0}});
                    else if constexpr (std::is_integral_v<X>) parameters.push_back({key, static_cast<int64_t>(x)});
                    else if constexpr (std::is_floating_point_v<X>) parameters.push_back({key, static_cast<double>(x)});
                    else parameters.push_back({key, x});
                },
                v);
        }
    engine::Log::Infof("Push Firebase Event: {}, {}", eventName, value);
    m_Sdk.LogEvent(firebaseName, parameters);
}

void FirebaseAnalyticModule::SetUserProperty(const std::string& name, const std::string& property) {
    if (IsDisable) return;
    if (IsReady()) {
        m_Sdk.SetUserProperty(name, property);
        return;
    }
    for (auto& [n, p] : m_PendingProperties)
        if (n == name) {
            p = property;
            return;
        }
    m_PendingProperties.emplace_back(name, property);
}

void FirebaseAnalyticModule::PushCachedEvents() {
    // Not ready, every cached event would only be cached again, in the same order.
    if (IsDisable || !IsReady()) return;
    if (!m_Cache.empty()) {
        engine::Log::Infof("Push Firebase Cached Events: {}", m_Cache.size());
        std::vector<AnalyticEventData> cached;
        cached.swap(m_Cache);
        for (const auto& e : cached) PushEvent(e.eventName, e.value, e.param);
    }
    if (!m_PendingProperties.empty()) {
        engine::Log::Infof("Set Firebase Cached Property: {}", m_PendingProperties.size());
        auto pending = std::move(m_PendingProperties);
        m_PendingProperties.clear();
        for (const auto& [n, p] : pending) SetUserProperty(n, p);
    }
}

} // namespace Kelvo
