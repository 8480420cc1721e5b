/*
 * Loads the services configuration from JSON and answers questions about platform versions, remote
 * values and AB tests. Load parses the file and hands the root to the ServicesConfig overload of
 * from_json, which reaches the nested overloads through ReadMember and may open a second file for
 * the event table. A parse that throws discards the half-filled object, so callers receive either
 * a fully read configuration or the defaults. Load does not register the credentials itself:
 * RegisterSecrets is a separate call for the owner to make before the ids are used.
 */
#include "services/ServicesConfig.h"

#include "core/RunningPlatform.h"
#include "core/Secrets.h"
#include "data/JsonMembers.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cctype>

namespace Kelvo {

// Goes by the platform the program runs on, not by the `platform` text of the configuration;
// whatever is not Android gets the ios entry.
const AdsPlatformConfig& AdsConfig::Platform() const { return RunningPlatform::IsAndroid() ? android : ios; }

// Letter case does not matter: "IOS" becomes "ios" and gives versionIOS. Any other text, the empty
// one included, gives versionAndroid.
const VersionConfig& ServicesConfig::GetPlatformVersion(const std::string& platformName) const {
    std::string lower = platformName;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "ios" ? versionIOS : versionAndroid;
}

std::vector<RemoteConfigData>& ServicesConfig::GetRemoteConfigs() {
    if (!remoteConfigs) remoteConfigs.emplace();
    // The comparison covers all four fields, so an entry with the same keyName but another
    // testValue still counts as different and is added. A second call finds the entry added by the
    // first and adds nothing.
    if (remoteCustomEventFirebase &&
        std::find(remoteConfigs->begin(), remoteConfigs->end(), *remoteCustomEventFirebase) == remoteConfigs->end())
        remoteConfigs->push_back(*remoteCustomEventFirebase);
    return *remoteConfigs;
}

std::vector<ABTestConfig*> ServicesConfig::GetListAbTestConfig() {
    // The pointers lead into abTestConfigs itself, so changes made through them reach the
    // configuration; growing or replacing that vector leaves them dangling.
    std::vector<ABTestConfig*> list;
    for (ABTestConfig& test : abTestConfigs)
        if (!isVersionByPlatform || test.IsPlatform(platform)) list.push_back(&test);
    return list;
}

void ServicesConfig::SetActiveAbByVersion() {
    if (!isVersionByPlatform) return;
    const std::string& active = GetPlatformVersion().abTest;
    // Every test is assigned, which also switches off those the file marked active. If no KeyName
    // equals the version's abTest, none stays active.
    for (ABTestConfig& test : abTestConfigs) test.IsActive = test.KeyName == active;
}

void ServicesConfig::RegisterSecrets() const {
    // Four networks, two platforms and four ids give 32 registrations, and the loop below adds
    // four more. A new ad network has to be added to this list or its ids go unregistered.
    for (const AdsConfig* ads : {&ApplovinConfig, &AmazonConfig, &AppodealConfig, &IronSourceConfig})
        for (const AdsPlatformConfig* p : {&ads->android, &ads->ios})
            for (const std::string* id : {&p->appID, &p->interstitialID, &p->bannerID, &p->rewardID})
                Secrets::Register(*id);
    for (const PlatformConfig* p : {&adjustConfig, &kochavaConfig}) {
        Secrets::Register(p->androidID);
        Secrets::Register(p->iosID);
    }
}

std::shared_ptr<ServicesConfig> ServicesConfig::Load(const std::string& path) {
    auto config = std::make_shared<ServicesConfig>();
    std::string error;
    auto root = engine::Resources::LoadJson(path, error);
    if (!root) {
        engine::Log::Errorf("Services configuration {} {}; using the defaults", path, error);
        return config;
    }
    try {
        root->get_to(*config);
    } catch (const std::exception& e) {
        engine::Log::Errorf("Services configuration {}: {}; using the defaults", path, e.what());
        // The exception may have come halfway through, with some members already overwritten, so a
        // new object is returned instead of `config`.
        return std::make_shared<ServicesConfig>();
    }
    return config;
}

// The JSON library finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they fill.
void from_json(const nlohmann::ordered_json& j, PlatformConfig& v) {
    ReadMember(j, "androidID", v.androidID);
    ReadMember(j, "iosID", v.iosID);
}

void from_json(const nlohmann::ordered_json& j, VersionConfig& v) {
    ReadMember(j, "version", v.version);
    ReadMember(j, "abTest", v.abTest);
}

void from_json(const nlohmann::ordered_json& j, RemoteConfigData& v) {
    ReadMember(j, "keyName", v.keyName);
    ReadMember(j, "remoteKeyAndroid", v.remoteKeyAndroid);
    ReadMember(j, "remoteKeyIOS", v.remoteKeyIOS);
    ReadMember(j, "testValue", v.testValue);
}

void from_json(const nlohmann::ordered_json& j, AdsPlatformConfig& v) {
    ReadMember(j, "appID", v.appID);
    ReadMember(j, "interstitialID", v.interstitialID);
    ReadMember(j, "bannerID", v.bannerID);
    ReadMember(j, "rewardID", v.rewardID);
}

void from_json(const nlohmann::ordered_json& j, AdsConfig& v) {
    ReadMember(j, "android", v.android);
    ReadMember(j, "ios", v.ios);
}

void from_json(const nlohmann::ordered_json& j, ServicesConfig& v) {
    ReadMember(j, "projectChecklistUrl", v.projectChecklistUrl);
    ReadMember(j, "bundleVersion", v.bundleVersion);
    ReadMember(j, "isVersionByPlatform", v.isVersionByPlatform);
    ReadMember(j, "platform", v.platform);
    ReadMember(j, "versionAndroid", v.versionAndroid);
    ReadMember(j, "versionIOS", v.versionIOS);
    ReadMember(j, "abTestConfigs", v.abTestConfigs);
    ReadMember(j, "IsTestNoAnalytic", v.IsTestNoAnalytic);
    ReadMember(j, "IsNoAds", v.IsNoAds);
    ReadMember(j, "IsEditorAdsLoaded", v.IsEditorAdsLoaded);
    ReadMember(j, "AppodealConfig", v.AppodealConfig);
    ReadMember(j, "ApplovinConfig", v.ApplovinConfig);
    ReadMember(j, "IronSourceConfig", v.IronSourceConfig);
    ReadMember(j, "AmazonConfig", v.AmazonConfig);
    ReadMember(j, "kochavaConfig", v.kochavaConfig);
    ReadMember(j, "adjustConfig", v.adjustConfig);
    ReadMember(j, "remoteCustomEventFirebase", v.remoteCustomEventFirebase);
    ReadMember(j, "isTestRemoteConfig", v.isTestRemoteConfig);
    ReadMember(j, "remoteConfigs", v.remoteConfigs);
    ReadMember(j, "emailSupport", v.emailSupport);
    ReadMember(j, "privacyPolicy", v.privacyPolicy);
    ReadMember(j, "firebaseSDKVersion", v.firebaseSDKVersion);
    ReadMember(j, "firebaseRemoteSDKVersion", v.firebaseRemoteSDKVersion);
    ReadMember(j, "GDPR_KEY", v.GDPR_KEY);
    ReadMember(j, "analyticsRelayUrl", v.analyticsRelayUrl);
    ReadMember(j, "timeServerUrl", v.timeServerUrl);
    ReadMember(j, "locationServerUrl", v.locationServerUrl);
    // The event table is an asset of its own, named by its path; it may also be written inline.
    if (auto it = j.find("adjustEventConfig"); it != j.end() && !it->is_null()) {
        auto table = std::make_shared<AdjustAnalyticEventConfig>();
        if (it->is_string()) {
            // A broken table costs the table alone, not the rest of the configuration.
            const std::string path = it->get<std::string>();
            std::string error;
            auto file = engine::Resources::LoadJson(path, error);
            if (!file) {
                engine::Log::Errorf("Services configuration: the event table {} {}; none is used", path, error);
                // Returning here skips only the assignment at the end, because the table is read
                // last. A member read placed below this block would be skipped too.
                return;
            }
            try {
                file->get_to(*table);
            } catch (const std::exception& e) {
                engine::Log::Errorf("Services configuration: the event table {} is not a table ({}); none is used",
                                    path, e.what());
                return;
            }
        } else {
            // An inline table has no catch of its own: an exception here travels up to Load, which
            // then falls back to the defaults for the whole configuration.
            it->get_to(*table);
        }
        v.adjustEventConfig = table;
    }
}

} // namespace Kelvo
