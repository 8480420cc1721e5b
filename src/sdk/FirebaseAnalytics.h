#pragma once
// Stand-in for the Firebase app and analytics SDK: the dependency check, typed
// event parameters and user properties, delivered to firebase.jsonl.
#include "sdk/JsonlFile.h"
#include "sdk/SdkSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Kelvo::Sdk {

class SdkWorker;

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* ToString(DependencyStatus status);

class FirebaseAnalytics {
public:
    static constexpr const char* FILE_NAME = "firebase.jsonl";
    static constexpr const char* ParameterValue = "value";
    static constexpr const char* ParameterCurrency = "currency";

    struct Parameter {
        std::string name;
        std::variant<int64_t, double, std::string> value;
    };

    FirebaseAnalytics(const SdkSettings::Firebase& settings, SdkWorker& worker, std::string path);

    /// Checks (and would fix) the dependencies on the worker; answers on the main thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onMainThread);
    /// The default app's options: its app id.
    std::string AppId() const { return m_Settings.appId; }

    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    void SetUserProperty(const std::string& name, const std::string& property);
    /// Analytics storage and ad storage, as the player allowed them.
    void SetConsent(bool granted);

    const std::string& path() const { return m_File.path(); }

private:
    SdkSettings::Firebase m_Settings;
    SdkWorker& m_Worker;
    JsonlFile m_File;
};

} // namespace Kelvo::Sdk
