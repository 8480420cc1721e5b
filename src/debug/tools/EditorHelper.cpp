#include "debug/tools/EditorHelper.h"

#include "core/Secrets.h"
#include "data/BuildSettings.h"
#include "services/ServiceUrl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace Kelvo {
namespace {

template <class T> std::optional<T> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

} // namespace

bool EditorHelper::IsHttpsUrl(const std::string& url) {
    constexpr std::string_view SCHEME = "https://";
    if (url.size() <= SCHEME.size()) return false;
    std::string scheme = url.substr(0, SCHEME.size());
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != SCHEME) return false;
    const char first = url[SCHEME.size()];
    if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
}

std::optional<SheetRelaySettings> EditorHelper::LoadRelaySettings(const std::string& path, std::string* error) {
    const std::string file = path.empty() ? BuildSettings::DefaultPath() : path;
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail<SheetRelaySettings>(error, "the settings file " + file + " cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return Fail<SheetRelaySettings>(error, "the settings file " + file + " is not a JSON object");
    SheetRelaySettings settings;
    for (auto [name, target] : {std::pair{"sheetRelayUrl", &settings.url}, std::pair{"sheetRelayToken", &settings.token}}) {
        auto it = json.find(name);
        if (it == json.end() || !it->is_string() || it->get<std::string>().empty())
            return Fail<SheetRelaySettings>(error, std::string("the settings file lacks \"") + name + "\"");
        *target = it->get<std::string>();
    }
    Secrets::Register(settings.token);
    // Plain http only to this machine: a relay run beside the editor, or a test's.
    if (!IsHttpsUrl(settings.url) && !(ServiceUrl::IsLoopback(settings.url) && ServiceUrl::IsAllowed(settings.url)))
        return Fail<SheetRelaySettings>(
            error, "the sheet relay address in the settings file is not https (or http to this machine)");
    return settings;
}

std::optional<SheetRelayRequest> EditorHelper::GetWebRequestCsvFromAuthUrl(const std::string& url, std::string* error,
                                                                           const std::string& settingsPath) {
    if (!IsHttpsUrl(url)) return Fail<SheetRelayRequest>(error, "the sheet address is not an https address");
    std::optional<SheetRelaySettings> relay = LoadRelaySettings(settingsPath, error);
    if (!relay) return std::nullopt;
    SheetRelayRequest request;
    request.url = relay->url;
    request.headers = {"Content-Type: application/json"};
    nlohmann::ordered_json body = {{"token", relay->token}, {"sheetUrl", url}, {"format", "jsonarray"}};
    request.body = body.dump();
    return request;
}

} // namespace Kelvo
