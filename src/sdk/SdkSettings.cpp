/*
 * Builds the settings in layers: member defaults, then the JSON file, then the command-line change
 * to the ads part. An override replaces all three. The override and the change are process-wide
 * and share one mutex, while Load hands out copies, so both must be set before the Load they are
 * meant to affect.
 */
#include "sdk/SdkSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace Kelvo::Sdk {
namespace {

std::mutex g_Mutex;
std::optional<SdkSettings> g_Override;
std::function<void(SdkSettings::Ads&)> g_AdsCommandLine;

using Json = nlohmann::json;

// Leaves out untouched when the name is absent or the conversion throws, so one bad member costs
// only itself. For example, "delayMs": "fast" logs a warning and keeps 50. A number of another
// kind converts without a warning: 2.7 read into an int becomes 2.
template <class T> void Read(const Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        engine::Log::Warningf("SDK settings: \"{}\" has the wrong type; keeping {}", name, Json(out).dump());
    }
}

const Json& Section(const Json& root, const char* name) {
    // Static because the function returns a reference: a missing or non-object section needs an
    // empty object that outlives the call. Every Read on it then finds nothing and keeps the
    // defaults.
    static const Json EMPTY = Json::object();
    auto it = root.find(name);
    return it != root.end() && it->is_object() ? *it : EMPTY;
}

} // namespace

std::optional<SdkSettings> SdkSettings::FromJsonText(const std::string& text) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing. Valid JSON of another kind, such as [1], is refused by the object check, while {}
    // passes and gives plain defaults.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    // Starts from the defaults and lets each Read overwrite one member: {"ads": {"fillRate": 0.5}}
    // changes the fill rate and nothing else.
    SdkSettings s;
    const Json& fb = Section(root, "firebase");
    Read(fb, "dependencyStatus", s.firebase.dependencyStatus);
    Read(fb, "initDelayMs", s.firebase.initDelayMs);
    Read(fb, "appId", s.firebase.appId);
    const Json& face = Section(root, "facebook");
    Read(face, "initSucceeds", s.facebook.initSucceeds);
    Read(face, "initDelayMs", s.facebook.initDelayMs);
    Read(face, "appId", s.facebook.appId);
    Read(face, "sdkVersion", s.facebook.sdkVersion);
    Read(Section(root, "adjust"), "sdkVersion", s.adjust.sdkVersion);
    const Json& c = Section(root, "consent");
    Read(c, "status", s.consent.status);
    Read(c, "formAvailable", s.consent.formAvailable);
    Read(c, "updateError", s.consent.updateError);
    Read(c, "loadError", s.consent.loadError);
    Read(c, "showError", s.consent.showError);
    Read(c, "playerGrants", s.consent.playerGrants);
    Read(c, "delayMs", s.consent.delayMs);
    const Json& r = Section(root, "review");
    Read(r, "requestError", s.review.requestError);
    Read(r, "launchError", s.review.launchError);
    Read(r, "delayMs", s.review.delayMs);
    const Json& a = Section(root, "advertisingId");
    Read(a, "id", s.advertisingId.id);
    Read(a, "error", s.advertisingId.error);
    const Json& ads = Section(root, "ads");
    Read(ads, "fillRate", s.ads.fillRate);
    Read(ads, "loadLatencySeconds", s.ads.loadLatencySeconds);
    Read(ads, "offline", s.ads.offline);
    Read(ads, "revenueBanner", s.ads.revenueBanner);
    Read(ads, "revenueInterstitial", s.ads.revenueInterstitial);
    Read(ads, "revenueRewarded", s.ads.revenueRewarded);
    Read(ads, "networkName", s.ads.networkName);
    Read(ads, "countryCode", s.ads.countryCode);
    Read(ads, "consentDialogState", s.ads.consentDialogState);
    Read(ads, "interstitialSeconds", s.ads.interstitialSeconds);
    Read(ads, "rewardedSeconds", s.ads.rewardedSeconds);
    Read(ads, "displayFailRate", s.ads.displayFailRate);
    Read(ads, "headlessOutcome", s.ads.headlessOutcome);
    Read(ads, "bannerRefreshSeconds", s.ads.bannerRefreshSeconds);
    Read(ads, "prebidFillRate", s.ads.prebidFillRate);
    Read(ads, "seed", s.ads.seed);
    Read(ads, "screenDensity", s.ads.screenDensity);
    return s;
}

namespace {
SdkSettings FromFile(const std::string& dataFolder) {
    if (dataFolder.empty()) return {};
    std::filesystem::path path = std::filesystem::path(dataFolder) / SdkSettings::FILE_NAME;
    std::ifstream in(path);
    // A file that can't be opened gives the defaults without a log line; the warning below is for
    // one that was read but is not an object.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    if (auto s = SdkSettings::FromJsonText(text.str())) return *s;
    engine::Log::Warningf("SDK settings {} is not a JSON object; using the defaults", path.string());
    return {};
}
} // namespace

SdkSettings SdkSettings::Load(const std::string& dataFolder) {
    // Copied under the lock and called after it is released. The mutex is not recursive, so a
    // change that itself called SetOverride or SetAdsCommandLine would otherwise deadlock.
    std::function<void(Ads&)> commandLine;
    {
        std::lock_guard lock(g_Mutex);
        // Returns before the file is read or the change is applied, so neither can alter an
        // override.
        if (g_Override) return *g_Override;
        commandLine = g_AdsCommandLine;
    }
    SdkSettings s = FromFile(dataFolder);
    // Runs after the file so that it sees the file's values and has the last word on them.
    if (commandLine) commandLine(s.ads);
    return s;
}

void SdkSettings::SetAdsCommandLine(std::function<void(Ads&)> change) {
    std::lock_guard lock(g_Mutex);
    // Replaces the earlier change rather than adding to it; an empty function removes it.
    g_AdsCommandLine = std::move(change);
}

void SdkSettings::SetOverride(std::optional<SdkSettings> settings) {
    std::lock_guard lock(g_Mutex);
    // Passing nullopt lifts the override, and later loads read the file again.
    g_Override = std::move(settings);
}

} // namespace Kelvo::Sdk
