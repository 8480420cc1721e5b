#include "sdk/FacebookSdk.h"

#include "sdk/SdkWorker.h"

namespace Kelvo::Sdk {

FacebookSdk::FacebookSdk(const SdkSettings::Facebook& settings, SdkWorker& worker, std::string path)
    : m_Settings(settings), m_Worker(worker), m_File(std::move(path)) {}

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    m_Worker.After(m_Settings.initDelayMs, [this, cb = std::move(onInitComplete)] {
        if (m_Settings.initSucceeds) m_Initialized = true;
        if (cb) cb();
    });
}

void FacebookSdk::ActivateApp() { m_File.Write({{"activateApp", true}}); }

void FacebookSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const ValueList& parameters) {
    nlohmann::ordered_json line{{"event", name}};
    line["value"] = valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json();
    line["params"] = TypedJson(parameters);
    m_File.Write(line);
}

void FacebookSdk::LogPurchase(float amount, const std::string& currency, const ValueList& parameters) {
    m_File.Write({{"purchase", amount}, {"currency", currency}, {"params", TypedJson(parameters)}});
}

void FacebookSdk::SetAdvertiserTrackingEnabled(bool enabled) { m_File.Write({{"advertiserTracking", enabled}}); }
void FacebookSdk::SetAdvertiserIDCollectionEnabled(bool enabled) {
    m_File.Write({{"advertiserIdCollection", enabled}});
}
void FacebookSdk::SetDataProcessingConsent(bool granted) { m_File.Write({{"dataProcessingConsent", granted}}); }

} // namespace Kelvo::Sdk
