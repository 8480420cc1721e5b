#include "data/GameConfig.h"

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

/// Why a row cannot be used, or empty.
std::string RowProblem(const nlohmann::ordered_json& j, DifficultRow& out) {
    if (!j.is_array() || j.size() != 4) return "should be [colours, first level, period, periodic colours]";
    float v[4];
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return "holds a value that is not a number";
        double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e6) return "holds a value out of range";
        v[i] = static_cast<float>(d);
    }
    out = {v[0], v[1], v[2], v[3]};
    if (out.Colors() < 1) return "asks for fewer than 1 colour";
    if (out.FirstLevel() < 1) return "starts below level 1";
    if (out.Period() < 0) return "has a negative period";
    if (out.Period() > 0 && out.PeriodicColors() < 1) return "asks for fewer than 1 colour on its periodic levels";
    return {};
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
        std::string problem = RowProblem((*table)[i], row);
        if (!problem.empty()) {
            engine::Log::Errorf("{}: difficultConfigWSP[{}] {}; the row is left out", fileName, i, problem);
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
    auto root = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        engine::Log::Errorf("{}: not valid JSON; every ball-sort level gets {} colours", path, DEFAULT_COLORS);
        return std::make_shared<GameConfig>();
    }
    return FromJson(root, path);
}

} // namespace Kelvo
