#include "data/BuildSettings.h"

#include "engine/core/JsonReader.h"
#include "data/Crypto.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Kelvo {
namespace {

bool IsLowerHex(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::string BuildSettings::DefaultPath() {
    return (std::filesystem::path(engine::Resources::root()) / FILE_PATH).string();
}

bool BuildSettings::Read(const std::string& path, const std::function<void(const engine::JsonObject&)>& read,
                         std::string* error) {
    auto fail = [&](const std::string& why) {
        std::string text = "Build settings " + path + ": " + why;
        engine::Log::Error(text);
        if (error) *error = text;
        return false;
    };

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::JsonResult<nlohmann::ordered_json> root = engine::ParseJson(text);
    if (!root) return fail(root.error.detail);
    std::optional<engine::JsonError> problem = engine::TryReadJson([&] { read(engine::JsonObject(*root.value)); });
    if (problem) return fail(problem->Message());
    return true;
}

std::optional<SecurePrefsSecrets> BuildSettings::LoadSecurePrefs(const std::string& path, std::string* error) {
    SecurePrefsSecrets secrets;
    const bool read = Read(path, [&](const engine::JsonObject& settings) {
        for (auto [name, target] : {std::pair{"securePrefsPassPhrase1", &secrets.passPhrase1},
                                    std::pair{"securePrefsPassPhrase2", &secrets.passPhrase2}}) {
            settings.Required(name, *target);
            if (target->size() != 32 || !IsLowerHex(*target))
                settings.Fail(name, engine::JsonProblem::Invalid, "must be 32 lowercase hexadecimal characters");
        }
        const std::string salt = settings.Get<std::string>("securePrefsSalt");
        auto bytes = salt.size() == 16 ? Crypto::FromHex(salt) : std::nullopt;
        if (!bytes)
            settings.Fail("securePrefsSalt", engine::JsonProblem::Invalid, "must be 16 hexadecimal characters (8 bytes)");
        std::copy(bytes->begin(), bytes->end(), secrets.salt.begin());
    }, error);
    if (!read) return std::nullopt;
    return secrets;
}

} // namespace Kelvo
