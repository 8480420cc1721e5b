#include "data/BuildSettings.h"

#include "data/Crypto.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Kelvo {
namespace {

bool IsLowerHex(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::string BuildSettings::DefaultPath() {
    return (std::filesystem::path(engine::Resources::root()) / FILE_PATH).string();
}

std::optional<SecurePrefsSecrets> BuildSettings::LoadSecurePrefs(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SecurePrefsSecrets> {
        std::string text = "Build settings " + path + ": " + why;
        engine::Log::Error(text);
        if (error) *error = text;
        return std::nullopt;
    };

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded()) return fail("is not valid JSON");
    if (!root.is_object()) return fail("is not a JSON object");

    auto text = [&](const char* name) -> std::optional<std::string> {
        auto it = root.find(name);
        if (it == root.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };

    SecurePrefsSecrets secrets;
    for (auto [name, target] : {std::pair{"securePrefsPassPhrase1", &secrets.passPhrase1},
                                std::pair{"securePrefsPassPhrase2", &secrets.passPhrase2}}) {
        auto value = text(name);
        if (!value || value->size() != 32 || !IsLowerHex(*value))
            return fail(std::string("\"") + name + "\" must be 32 lowercase hexadecimal characters");
        *target = *value;
    }
    auto salt = text("securePrefsSalt");
    auto bytes = salt && salt->size() == 16 ? Crypto::FromHex(*salt) : std::nullopt;
    if (!bytes) return fail("\"securePrefsSalt\" must be 16 hexadecimal characters (8 bytes)");
    std::copy(bytes->begin(), bytes->end(), secrets.salt.begin());
    return secrets;
}

} // namespace Kelvo
