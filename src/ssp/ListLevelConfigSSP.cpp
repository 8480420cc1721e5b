#include "ssp/ListLevelConfigSSP.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace Kelvo::SSP {

LevelConfig ListLevelConfigSSP::GetLevelConfig(int level) const {
    if (levelConfigs.empty()) {
        engine::Log::Errorf("ListLevelConfigSSP: no rows at all; level {} plays the built-in first row", level);
        return LevelConfig{};
    }
    const LevelConfig* found = nullptr;
    for (const LevelConfig& row : levelConfigs)
        if (row.level <= level) found = &row;
    if (!found) {
        found = &levelConfigs.front();
        engine::Log::Errorf("ListLevelConfigSSP: no row at or below level {}; using the first row (level {})", level,
                            found->level);
    }
    LevelConfig config = *found;
    if (config.numberRow < 1 || config.numberRow > 2) {
        int rows = std::clamp(config.numberRow, 1, 2);
        engine::Log::Errorf("ListLevelConfigSSP: the row of level {} asks for {} rows of holes; using {}", config.level,
                            config.numberRow, rows);
        config.numberRow = rows;
    }
    if (config.numberScrew < 1 || config.numberScrew > MAX_SCREW) {
        int screws = std::clamp(config.numberScrew, 1, MAX_SCREW);
        engine::Log::Errorf("ListLevelConfigSSP: the row of level {} asks for {} screws; using {}", config.level,
                            config.numberScrew, screws);
        config.numberScrew = screws;
    }
    return config;
}

void ListLevelConfigSSP::SetDataFromCode() {
    levelConfigs = {{1, 0, 3}, {5, 0, 10}, {10, 0, 14}};
    for (LevelConfig& row : levelConfigs) row.numberRow = row.level < 5 ? 1 : 2;
    std::stable_sort(levelConfigs.begin(), levelConfigs.end(),
                     [](const LevelConfig& a, const LevelConfig& b) { return a.level < b.level; });
}

std::shared_ptr<ListLevelConfigSSP> ListLevelConfigSSP::FromJson(const nlohmann::ordered_json& root,
                                                                 const std::string& fileName) {
    auto list = std::make_shared<ListLevelConfigSSP>();
    auto rows = root.is_object() ? root.find("levelConfigs") : root.end();
    if (!root.is_object() || rows == root.end() || !rows->is_array()) {
        engine::Log::Errorf("{}: no \"levelConfigs\" list", fileName);
        return list;
    }
    constexpr engine::JsonRange<int> WITHIN_REASON{-1'000'000, 1'000'000};
    for (size_t i = 0; i < rows->size(); ++i) {
        LevelConfig row;
        if (auto problem = engine::TryReadJson([&] {
                const engine::JsonObject j((*rows)[i]);
                j.Required("level", row.level, WITHIN_REASON);
                j.Required("numberRow", row.numberRow, WITHIN_REASON);
                j.Required("numberScrew", row.numberScrew, WITHIN_REASON);
            })) {
            engine::Log::Errorf("{}: {}; the row is left out", fileName,
                                problem->Within("levelConfigs[" + std::to_string(i) + "]").Message());
            continue;
        }
        list->levelConfigs.push_back(row);
    }
    return list;
}

std::shared_ptr<ListLevelConfigSSP> ListLevelConfigSSP::Load(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Errorf("{}: missing under {}; no screw-sort rows", path, engine::Resources::root());
        return std::make_shared<ListLevelConfigSSP>();
    }
    engine::JsonResult<nlohmann::ordered_json> root = engine::ParseJson(*text);
    if (!root) {
        engine::Log::Errorf("{}: {}; no screw-sort rows", path, root.error.detail);
        return std::make_shared<ListLevelConfigSSP>();
    }
    return FromJson(*root.value, path);
}

nlohmann::ordered_json ListLevelConfigSSP::ToJson() const {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const LevelConfig& r : levelConfigs)
        rows.push_back({{"level", r.level}, {"numberRow", r.numberRow}, {"numberScrew", r.numberScrew}});
    return {{"levelConfigs", rows}};
}

bool ListLevelConfigSSP::Save(const std::string& filePath) const {
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    out << ToJson().dump(2) << '\n';
    out.close();
    if (!out) {
        engine::Log::Errorf("ListLevelConfigSSP: could not write {}", filePath);
        return false;
    }
    return true;
}

} // namespace Kelvo::SSP
