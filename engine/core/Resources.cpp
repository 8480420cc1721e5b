#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string g_Root;

bool IsSafe(const std::string& path) {
    if (path.empty()) return false;
    std::filesystem::path p(path);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
} // namespace

std::string Resources::root() {
    if (!g_Root.empty()) return g_Root;
    if (const char* env = std::getenv("KELVO_ASSETS_DIR"); env && *env) return env;
    return KELVO_DEFAULT_ASSETS_DIR;
}

void Resources::SetRoot(std::string r) { g_Root = std::move(r); }

std::string Resources::FullPath(const std::string& path) {
    if (!IsSafe(path)) return {};
    return (std::filesystem::path(root()) / path).string();
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& path) {
    std::string full = FullPath(path);
    if (full.empty()) {
        Log::Errorf("Resources: refused path '{}'", path);
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(const std::string& path) {
    std::string error;
    auto json = LoadJson(path, error);
    if (!json) Log::Errorf("Resources: '{}' {}", path, error);
    return json;
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(const std::string& path, std::string& error) {
    auto text = LoadText(path);
    if (!text) {
        error = "is missing under " + root();
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(*text);
    } catch (const std::exception& e) {
        error = std::string("is not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

} // namespace engine
