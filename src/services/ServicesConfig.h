#pragma once
// The authored configuration of the services: config/services_config.json under
// the assets folder. Ad ids and app tokens are credentials: loading registers
// them with Secrets, so no log line or file shows them whole.
#include "analytics/ABTestConfig.h"
#include "analytics/AdjustAnalyticEventConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

struct PlatformConfig {
    std::string androidID;
    std::string iosID;
};

struct VersionConfig {
    std::string version;
    std::string abTest; ///< key name of the active AB test
};

struct RemoteConfigData {
    std::string keyName;
    std::string remoteKeyAndroid;
    std::string remoteKeyIOS;
    std::string testValue;
    bool operator==(const RemoteConfigData&) const = default;
};

struct AdsPlatformConfig {
    std::string appID;
    std::string interstitialID;
    std::string bannerID;
    std::string rewardID;
};

/// Ad ids per platform; also the shape of the publisher-ads ids.
struct AdsConfig {
    AdsPlatformConfig android;
    AdsPlatformConfig ios;
    /// The entry of the running platform.
    const AdsPlatformConfig& Platform() const;
};
using AmazonConfig = AdsConfig;

class ServicesConfig {
public:
    static constexpr const char* FILE_PATH = "config/services_config.json";

    std::string projectChecklistUrl;
    int bundleVersion = 0;
    bool isVersionByPlatform = false;
    std::string platform = "android";
    VersionConfig versionAndroid;
    VersionConfig versionIOS;
    std::vector<ABTestConfig> abTestConfigs;
    bool IsTestNoAnalytic = false;
    bool IsNoAds = false;
    bool IsEditorAdsLoaded = false;
    AdsConfig AppodealConfig;
    AdsConfig ApplovinConfig;
    AdsConfig IronSourceConfig;
    Kelvo::AmazonConfig AmazonConfig;
    PlatformConfig kochavaConfig;
    PlatformConfig adjustConfig;
    std::shared_ptr<AdjustAnalyticEventConfig> adjustEventConfig;
    std::optional<RemoteConfigData> remoteCustomEventFirebase;
    bool isTestRemoteConfig = false;
    std::optional<std::vector<RemoteConfigData>> remoteConfigs;
    std::string emailSupport;
    std::string privacyPolicy;
    std::string firebaseSDKVersion;
    std::string firebaseRemoteSDKVersion;
    std::string GDPR_KEY = "Gdpr";
    /// Where SendATTAnalytic posts: https, or http to a loopback address.
    std::string analyticsRelayUrl;
    /// The time endpoint and the IP-lookup endpoint (https; their hosts are ours to choose).
    std::string timeServerUrl = "https://api.kelvo.invalid/helper/get_time_utc";
    std::string locationServerUrl = "https://ipinfo.kelvo.invalid/json/";

    const VersionConfig& GetPlatformVersion() const { return GetPlatformVersion(platform); }
    const VersionConfig& GetPlatformVersion(const std::string& platformName) const;
    std::vector<RemoteConfigData>& GetRemoteConfigs();
    /// The tests of this platform (all of them unless tests are chosen per platform
    /// version), in array order.
    std::vector<ABTestConfig*> GetListAbTestConfig();
    /// With tests chosen per platform version, only that version's test is active.
    void SetActiveAbByVersion();

    /// Registers every credential of the configuration with Secrets.
    void RegisterSecrets() const;

    /// Every problem is logged naming the file; a missing or malformed file gives
    /// the defaults.
    static std::shared_ptr<ServicesConfig> Load(const std::string& path = FILE_PATH);
};

void from_json(const nlohmann::ordered_json& j, PlatformConfig& v);
void from_json(const nlohmann::ordered_json& j, VersionConfig& v);
void from_json(const nlohmann::ordered_json& j, RemoteConfigData& v);
void from_json(const nlohmann::ordered_json& j, AdsPlatformConfig& v);
void from_json(const nlohmann::ordered_json& j, AdsConfig& v);
void from_json(const nlohmann::ordered_json& j, ServicesConfig& v);

} // namespace Kelvo
