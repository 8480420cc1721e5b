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

using Json = nlohmann::json;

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
    static const Json EMPTY = Json::object();
    auto it = root.find(name);
    return it != root.end() && it->is_object() ? *it : EMPTY;
}

} // namespace

std::optional<SdkSettings> SdkSettings::FromJsonText(const std::string& text) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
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
    return s;
}

SdkSettings SdkSettings::Load(const std::string& dataFolder) {
    {
        std::lock_guard lock(g_Mutex);
        if (g_Override) return *g_Override;
    }
    if (dataFolder.empty()) return {};
    std::filesystem::path path = std::filesystem::path(dataFolder) / FILE_NAME;
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    if (auto s = FromJsonText(text.str())) return *s;
    engine::Log::Warningf("SDK settings {} is not a JSON object; using the defaults", path.string());
    return {};
}

void SdkSettings::SetOverride(std::optional<SdkSettings> settings) {
    std::lock_guard lock(g_Mutex);
    g_Override = std::move(settings);
}

} // namespace Kelvo::Sdk
