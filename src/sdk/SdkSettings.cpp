/*
 * Builds an SdkSettings value from three sources: a test override held in memory, the JSON file in
 * the data folder, and a command-line change to the ad section. Load picks between them and
 * returns a copy, so the two setters affect later loads and not settings already handed out.
 * Parsing starts from a default-constructed struct and overwrites it member by member, which is
 * why a partial file is valid input.
 */
#include "sdk/SdkSettings.h"

#include "engine/core/Log.h"

#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace Kelvo::Sdk {
namespace {

// Guards the two globals below. It is held just long enough to copy or replace them, not while the
// file is read.
std::mutex g_Mutex;
std::optional<SdkSettings> g_Override;
std::function<void(SdkSettings::Ads&)> g_AdsCommandLine;

/// One member of a section; a value of the wrong kind keeps the default, with the
/// reader's own words for what was wrong.
template <class T> void Read(const nlohmann::ordered_json& section, const char* sectionName, const char* name, T& out) {
    if (!section.is_object()) return;
    const engine::JsonObject members(section);
    if (auto error = engine::TryReadJson([&] { members.Optional(name, out); }))
        engine::Log::Warningf("SDK settings: {}; keeping {}", error->Within(sectionName).Message(),
                              nlohmann::ordered_json(out).dump());
}

// The result refers either into root or to the static empty object, so it must not outlive root. A
// missing section is silent, while one of the wrong kind is logged; both leave the defaults in
// place.
const nlohmann::ordered_json& Section(const nlohmann::ordered_json& root, const char* name) {
    static const nlohmann::ordered_json EMPTY = nlohmann::ordered_json::object();
    auto it = root.find(name);
    if (it == root.end()) return EMPTY;
    if (!it->is_object()) {
        engine::Log::Warningf("SDK settings: {} should be an object, not {}; keeping its defaults", name,
                              it->type_name());
        return EMPTY;
    }
    return *it;
}

} // namespace

// "[]" or broken text gives nullopt, while "{}" is valid and gives all the defaults.
std::optional<SdkSettings> SdkSettings::FromJsonText(const std::string& text) {
    engine::JsonResult<nlohmann::ordered_json> parsed = engine::ParseJson(text);
    if (!parsed || !parsed.value->is_object()) return std::nullopt;
    const nlohmann::ordered_json& root = *parsed.value;
    SdkSettings s;
    // The returned reader keeps a reference to its section, which stays valid because parsed lives
    // until the function returns.
    auto read = [&root](const char* sectionName) {
        const nlohmann::ordered_json& section = Section(root, sectionName);
        return [&section, sectionName](const char* name, auto& out) { Read(section, sectionName, name, out); };
    };
    auto fb = read("firebase");
    fb("dependencyStatus", s.firebase.dependencyStatus);
    fb("initDelayMs", s.firebase.initDelayMs);
    fb("appId", s.firebase.appId);
    auto face = read("facebook");
    face("initSucceeds", s.facebook.initSucceeds);
    face("initDelayMs", s.facebook.initDelayMs);
    face("appId", s.facebook.appId);
    face("sdkVersion", s.facebook.sdkVersion);
    read("adjust")("sdkVersion", s.adjust.sdkVersion);
    auto c = read("consent");
    c("status", s.consent.status);
    c("formAvailable", s.consent.formAvailable);
    c("updateError", s.consent.updateError);
    c("loadError", s.consent.loadError);
    c("showError", s.consent.showError);
    c("playerGrants", s.consent.playerGrants);
    c("delayMs", s.consent.delayMs);
    auto r = read("review");
    r("requestError", s.review.requestError);
    r("launchError", s.review.launchError);
    r("delayMs", s.review.delayMs);
    auto a = read("advertisingId");
    a("id", s.advertisingId.id);
    a("error", s.advertisingId.error);
    auto dialog = read("consentDialog");
    dialog("state", s.consentDialog.state);
    dialog("initDelayMs", s.consentDialog.initDelayMs);
    dialog("initializes", s.consentDialog.initializes);
    // A negative delay becomes 0: -200 in the file loads as 0.
    s.consentDialog.initDelayMs = std::max(0, s.consentDialog.initDelayMs);
    auto ads = read("ads");
    ads("fillRate", s.ads.fillRate);
    ads("loadLatencySeconds", s.ads.loadLatencySeconds);
    ads("offline", s.ads.offline);
    ads("revenueBanner", s.ads.revenueBanner);
    ads("revenueInterstitial", s.ads.revenueInterstitial);
    ads("revenueRewarded", s.ads.revenueRewarded);
    ads("networkName", s.ads.networkName);
    ads("countryCode", s.ads.countryCode);
    ads("consentDialogState", s.ads.consentDialogState);
    ads("interstitialSeconds", s.ads.interstitialSeconds);
    ads("rewardedSeconds", s.ads.rewardedSeconds);
    ads("displayFailRate", s.ads.displayFailRate);
    ads("headlessOutcome", s.ads.headlessOutcome);
    ads("bannerRefreshSeconds", s.ads.bannerRefreshSeconds);
    ads("prebidFillRate", s.ads.prebidFillRate);
    ads("seed", s.ads.seed);
    ads("screenDensity", s.ads.screenDensity);
    return s;
}

namespace {
// An empty folder name or a file that can't be opened gives the defaults without a log line; the
// warning is for a file that was read but did not parse to an object.
SdkSettings FromFile(const std::string& dataFolder) {
    if (dataFolder.empty()) return {};
    std::filesystem::path path = std::filesystem::path(dataFolder) / SdkSettings::FILE_NAME;
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    if (auto s = SdkSettings::FromJsonText(text.str())) return *s;
    engine::Log::Warningf("SDK settings {} is not a JSON object; using the defaults", path.string());
    return {};
}
} // namespace

SdkSettings SdkSettings::Load(const std::string& dataFolder) {
    std::function<void(Ads&)> commandLine;
    {
        std::lock_guard lock(g_Mutex);
        // The override is returned whole, before the file or the command-line change is looked at.
        if (g_Override) return *g_Override;
        // Copied so that it runs after the lock is released. std::mutex is not recursive, so a
        // change that called one of the setters under the lock would hang.
        commandLine = g_AdsCommandLine;
    }
    SdkSettings s = FromFile(dataFolder);
    // Runs last, so it sees the values from the file and wins over them.
    if (commandLine) commandLine(s.ads);
    return s;
}

// Replaces the earlier change instead of adding to it; an empty function removes it.
void SdkSettings::SetAdsCommandLine(std::function<void(Ads&)> change) {
    std::lock_guard lock(g_Mutex);
    g_AdsCommandLine = std::move(change);
}

// Passing nullopt makes Load go back to the file.
void SdkSettings::SetOverride(std::optional<SdkSettings> settings) {
    std::lock_guard lock(g_Mutex);
    g_Override = std::move(settings);
}

} // namespace Kelvo::Sdk
