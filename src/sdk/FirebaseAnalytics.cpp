#include "sdk/FirebaseAnalytics.h"

#include "sdk/SdkWorker.h"

namespace Kelvo::Sdk {

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    default: return "UnavailableOther";
    }
}

FirebaseAnalytics::FirebaseAnalytics(const SdkSettings::Firebase& settings, SdkWorker& worker, std::string path)
    : m_Settings(settings), m_Worker(worker), m_File(std::move(path)) {}

void FirebaseAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onMainThread) {
    DependencyStatus status = DependencyStatus::UnavailableOther;
    for (auto s : {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
                   DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing})
        if (m_Settings.dependencyStatus == ToString(s)) status = s;
    m_Worker.AfterOnMain(m_Settings.initDelayMs, [cb = std::move(onMainThread), status] {
        if (cb) cb(status);
    });
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        nlohmann::ordered_json v;
        std::visit(
            [&](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                v["type"] = std::is_same_v<X, int64_t> ? "long" : std::is_same_v<X, double> ? "double" : "string";
                v["value"] = x;
            },
            p.value);
        params[p.name] = std::move(v);
    }
    m_File.Write({{"event", name}, {"params", std::move(params)}});
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    m_File.Write({{"userProperty", name}, {"value", property}});
}

void FirebaseAnalytics::SetConsent(bool granted) {
    const char* state = granted ? "granted" : "denied";
    m_File.Write({{"consent", {{"analyticsStorage", state}, {"adStorage", state}}}});
}

} // namespace Kelvo::Sdk
