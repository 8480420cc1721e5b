#include "data/GameConfig.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Kelvo {

int GameConfig::GetColorCountWSP(int level) const {
    const DifficultRow* row = nullptr;
    for (const DifficultRow& r : difficultConfigWSP)
        if (r.FirstLevel() <= level) row = &r;
    if (!row) return DEFAULT_COLORS;
    if (row->Period() > 0 && level % row->Period() == 0) return row->PeriodicColors();
    return row->Colors();
}

namespace {

/// One row, strictly: four finite numbers within reason, and a usable rule.
DifficultRow ReadDifficultRow(const nlohmann::ordered_json& j) {
    auto invalid = [](const char* why) { throw engine::JsonReadError(engine::JsonError{engine::JsonProblem::Invalid, {}, why}); };
    std::vector<double> v;
    engine::ReadJson(j, v);
    if (v.size() != 4) invalid("should be [colours, first level, period, periodic colours]");
    for (std::size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > 1e6)
            throw engine::JsonReadError(engine::JsonError{engine::JsonProblem::OutOfRange, "[" + std::to_string(i) + "]", "is out of range"});
    DifficultRow row{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                     static_cast<float>(v[3])};
    if (row.Colors() < 1) invalid("asks for fewer than 1 colour");
    if (row.FirstLevel() < 1) invalid("starts below level 1");
    if (row.Period() < 0) invalid("has a negative period");
    if (row.Period() > 0 && row.PeriodicColors() < 1) invalid("asks for fewer than 1 colour on its periodic levels");
    return row;
}

} // namespace

std::shared_ptr<GameConfig> GameConfig::FromJson(const nlohmann::ordered_json& root, const std::string& fileName) {
    auto config = std::make_shared<GameConfig>();
    auto table = root.is_object() ? root.find("difficultConfigWSP") : root.end();
    if (!root.is_object() || table == root.end() || !table->is_array()) {
        engine::Log::Errorf("{}: no \"difficultConfigWSP\" table; every ball-sort level gets {} colours", fileName,
                            DEFAULT_COLORS);
        return config;
    }
    for (size_t i = 0; i < table->size(); ++i) {
        DifficultRow row;
        if (auto error = engine::TryReadJson([&] { row = ReadDifficultRow((*table)[i]); })) {
            engine::Log::Errorf("{}: {}; the row is left out", fileName,
                                error->Within("difficultConfigWSP[" + std::to_string(i) + "]").Message());
            continue;
        }
        config->difficultConfigWSP.push_back(row);
    }
    auto& rows = config->difficultConfigWSP;
    if (!std::is_sorted(rows.begin(), rows.end(),
                        [](const DifficultRow& a, const DifficultRow& b) { return a.FirstLevel() < b.FirstLevel(); })) {
        engine::Log::Warningf("{}: difficultConfigWSP rows are not in order of their first level; sorted", fileName);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const DifficultRow& a, const DifficultRow& b) { return a.FirstLevel() < b.FirstLevel(); });
    }
    if (rows.empty())
        engine::Log::Errorf("{}: difficultConfigWSP has no usable row; every ball-sort level gets {} colours", fileName,
                            DEFAULT_COLORS);
    else if (rows.front().FirstLevel() > 1)
        engine::Log::Errorf("{}: difficultConfigWSP has no row for level 1; levels 1 to {} get {} colours", fileName,
                            rows.front().FirstLevel() - 1, DEFAULT_COLORS);
    return config;
}

std::shared_ptr<GameConfig> GameConfig::Load(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Errorf("{}: missing under {}; every ball-sort level gets {} colours", path,
                            engine::Resources::root(), DEFAULT_COLORS);
        return std::make_shared<GameConfig>();
    }
    engine::JsonResult<nlohmann::ordered_json> root = engine::ParseJson(*text);
    if (!root) {
        engine::Log::Errorf("{}: {}; every ball-sort level gets {} colours", path, root.error.detail, DEFAULT_COLORS);
        return std::make_shared<GameConfig>();
    }
    return FromJson(*root.value, path);
}

} // namespace Kelvo
