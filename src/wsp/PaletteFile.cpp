#include "wsp/PaletteFile.h"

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
        const auto& e = (*list)[i];
        auto name = e.is_object() ? e.find("name") : e.end();
        auto hex = e.is_object() ? e.find("hex") : e.end();
        if (!e.is_object() || name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
            error = fmt::format("{}: ballColors[{}] has no name", fileName, i);
            return std::nullopt;
        }
        const std::string n = name->get<std::string>();
        if (hex == e.end() || !hex->is_string() || !IsHexColor(hex->get<std::string>())) {
            error = fmt::format("{}: ballColors[{}] \"{}\" needs a colour written #RRGGBB", fileName, i, n);
            return std::nullopt;
        }
        const std::string h = Upper(hex->get<std::string>());
        for (size_t k = 0; k < entries.size(); ++k) {
            if (entries[k].name == n || hexes[k] == h) {
                error = fmt::format("{}: ballColors[{}] \"{}\" repeats ballColors[{}] \"{}\"", fileName, i, n, k,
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
    auto root = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        error = fmt::format("{}: not valid JSON", path);
        return std::nullopt;
    }
    return FromJson(root, path, error);
}

} // namespace Kelvo::WSP
