#pragma once
// Values fixed per build that must not sit in the code: the settings file
// config/build_settings.json under the assets folder.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class JsonObject;
}

namespace Kelvo {

/// The build inputs from which the secured store derives its keys.
struct SecurePrefsSecrets {
    std::string passPhrase1; ///< 32 lowercase hexadecimal characters, used as text
    std::string passPhrase2;
    std::array<unsigned char, 8> salt{};
};

class BuildSettings {
public:
    static constexpr const char* FILE_PATH = "config/build_settings.json";

    /// The settings file under the assets root ($KELVO_ASSETS_DIR, else the folder the
    /// build was configured with).
    static std::string DefaultPath();

    /// Reads "securePrefsPassPhrase1", "securePrefsPassPhrase2" and "securePrefsSalt"
    /// (16 hexadecimal characters) from the file at path; other members are ignored.
    /// A missing file, bad JSON or a missing or malformed member logs an error that
    /// names the file and the member, and gives nothing. error, when given, gets the text.
    static std::optional<SecurePrefsSecrets> LoadSecurePrefs(const std::string& path, std::string* error = nullptr);

    /// Reads the file at path, handing its root object to `read`, which reads the members
    /// it wants. A missing file, bad JSON or a member `read` rejects logs an error that
    /// names the file (and the member) and gives false; error, when given, gets the text.
    static bool Read(const std::string& path, const std::function<void(const engine::JsonObject&)>& read,
                     std::string* error = nullptr);
};

} // namespace Kelvo
