#pragma once
// Stand-in for the Facebook SDK: initialisation (answered on the worker thread,
// as the real one answers off the main thread), app events, purchases and the
// advertiser switches, delivered to facebook.jsonl.
#include "sdk/JsonlFile.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkValue.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace Kelvo::Sdk {

class SdkWorker;

class FacebookSdk {
public:
    static constexpr const char* FILE_NAME = "facebook.jsonl";

    FacebookSdk(const SdkSettings::Facebook& settings, SdkWorker& worker, std::string path);

    bool IsInitialized() const { return m_Initialized; }
    /// onInitComplete runs on the worker thread once the attempt is over.
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const ValueList& parameters);
    void LogPurchase(float amount, const std::string& currency, const ValueList& parameters = {});
    void SetAdvertiserTrackingEnabled(bool enabled);
    void SetAdvertiserIDCollectionEnabled(bool enabled);
    /// Data use as the player allowed it.
    void SetDataProcessingConsent(bool granted);

    std::string SdkVersion() const { return m_Settings.sdkVersion; }
    std::string AppId() const { return m_Settings.appId; }
    const std::string& path() const { return m_File.path(); }

private:
    SdkSettings::Facebook m_Settings;
    SdkWorker& m_Worker;
    JsonlFile m_File;
    std::atomic<bool> m_Initialized{false};
};

} // namespace Kelvo::Sdk
