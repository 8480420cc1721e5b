#pragma once
// Stand-in for the Adjust attribution SDK: start with its configuration, partner
// sharing, events with tokens and revenue, delivered to adjust.jsonl. Like the
// real SDK it keeps nothing tracked before start: such events are dropped.
#include "sdk/JsonlFile.h"
#include "sdk/SdkSettings.h"

#include <optional>
#include <string>

namespace Kelvo::Sdk {

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AdjustConfig {
    std::string appToken;
    AdjustEnvironment environment = AdjustEnvironment::Production;
    bool allowSuppressLogLevel = false;
    bool preinstallTracking = false;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;
};

struct AdjustEvent {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
    explicit AdjustEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
};

/// One impression's revenue as the mediation reported it.
struct AdjustAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
    explicit AdjustAdRevenue(std::string revenueSource) : source(std::move(revenueSource)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
};

class AdjustSdk {
public:
    static constexpr const char* FILE_NAME = "adjust.jsonl";

    AdjustSdk(const SdkSettings::Adjust& settings, std::string path);

    void Start(const AdjustConfig& config);
    bool IsStarted() const { return m_Started; }
    /// Partner data sharing on or off.
    void TrackThirdPartySharing(bool enabled);
    void TrackEvent(const AdjustEvent& event);
    void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
    std::string GetSdkVersion() const { return m_Settings.sdkVersion; }
    const std::string& path() const { return m_File.path(); }

private:
    SdkSettings::Adjust m_Settings;
    JsonlFile m_File;
    bool m_Started = false;
};

} // namespace Kelvo::Sdk
