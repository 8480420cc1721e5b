#pragma once
// Authored files under the assets folder, addressed by relative path
// ("config/palette.json"). Paths that climb out of the folder are refused.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    /// $KELVO_ASSETS_DIR, else the folder the build was configured with.
    static std::string root();
    static void SetRoot(std::string root);

    static std::optional<std::string> LoadText(const std::string& path);
    static std::optional<std::vector<unsigned char>> LoadBytes(const std::string& path);
    /// Parsed with member order kept; a missing or malformed file logs an error and gives nothing.
    static std::optional<nlohmann::ordered_json> LoadJson(const std::string& path);
    /// The same, but a failure is not logged: `error` says what went wrong, for the
    /// caller's own one line about the file.
    static std::optional<nlohmann::ordered_json> LoadJson(const std::string& path, std::string& error);
    /// The absolute path of an asset, or empty for a refused path.
    static std::string FullPath(const std::string& path);
};

} // namespace engine
