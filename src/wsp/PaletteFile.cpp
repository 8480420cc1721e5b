#include "wsp/PaletteFile.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>

namespace Kelvo::WSP {

namespace {

bool IsHexColor(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::optional<std::vector<PaletteFileEntry>> PaletteFile::FromJson(const nlohmann::ordered_json& root,
                                                                   const std::string& fileName, std::string& error) {
    auto list = root.is_object() ? root.find("ballColors") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array() || list->empty()) {
        error = fmt::format("{}: no \"ballColors\" list", fileName);
        return std::nullopt;
    }
    std::vector<PaletteFileEntry> entries;
    std::vector<std::string> hexes;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string entry = fmt::format("ballColors[{}]", i);
        std::string n, hex;
        if (auto problem = engine::TryReadJson([&] {
                const engine::JsonObject e((*list)[i]);
                e.Optional("name", n);
                e.Optional("hex", hex);
            })) {
            error = fmt::format("{}: {}", fileName, problem->Within(entry).Message());
            return std::nullopt;
        }
        if (n.empty()) {
            error = fmt::format("{}: {} has no name", fileName, entry);
            return std::nullopt;
        }
        if (!IsHexColor(hex)) {
            error = fmt::format("{}: {} \"{}\" needs a colour written #RRGGBB", fileName, entry, n);
            return std::nullopt;
        }
        const std::string h = Upper(hex);
        for (size_t k = 0; k < entries.size(); ++k) {
            if (entries[k].name == n || hexes[k] == h) {
                error = fmt::format("{}: {} \"{}\" repeats ballColors[{}] \"{}\"", fileName, entry, n, k,
                                    entries[k].name);
                return std::nullopt;
            }
        }
        entries.push_back({n, engine::Color::FromHex(h.c_str())});
        hexes.push_back(h);
    }
    return entries;
}

std::optional<std::vector<PaletteFileEntry>> PaletteFile::Load(const std::string& path, std::string& error) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        error = fmt::format("{}: missing under {}", path, engine::Resources::root());
        return std::nullopt;
    }
    engine::JsonResult<nlohmann::ordered_json> root = engine::ParseJson(*text);
    if (!root) {
        error = fmt::format("{}: {}", path, root.error.detail);
        return std::nullopt;
    }
    return FromJson(*root.value, path, error);
}

} // namespace Kelvo::WSP
