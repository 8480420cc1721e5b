#pragma once
// The authored game configuration: config/game_config.json under the assets
// folder, loaded at start and registered in Pool by the data controller.
#include "core/BaseConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Kelvo {

/// One row of the ball-sort difficulty table, stored as authored (floats) and
/// truncated where used.
struct DifficultRow {
    float x = 0; ///< colours on an ordinary level
    float y = 0; ///< first level the row applies to
    float z = 0; ///< period: when > 0, levels divisible by it use w colours
    float w = 0; ///< colours on those periodic levels

    int Colors() const { return static_cast<int>(x); }
    int FirstLevel() const { return static_cast<int>(y); }
    int Period() const { return static_cast<int>(z); }
    int PeriodicColors() const { return static_cast<int>(w); }
};

class GameConfig : public BaseConfig {
public:
    static constexpr const char* FILE_PATH = "config/game_config.json";
    /// Colours of a level that no row covers.
    static constexpr int DEFAULT_COLORS = 3;

    /// Ordered by increasing first level.
    std::vector<DifficultRow> difficultConfigWSP;

    /// Colours of a generated ball-sort level: the last row whose first level is
    /// not above `level`, its periodic count on levels divisible by its period;
    /// DEFAULT_COLORS when no row covers the level.
    int GetColorCountWSP(int level) const;

    /// Reads the configuration. Every problem (unreadable file, bad JSON, a bad
    /// row, no row for level 1) is logged once, naming `fileName` and the entry;
    /// bad rows are left out and rows are put in order of their first level.
    static std::shared_ptr<GameConfig> FromJson(const nlohmann::ordered_json& root, const std::string& fileName);
    /// FromJson of the file under the assets folder; an empty configuration
    /// (logged) when the file is missing or is not JSON.
    static std::shared_ptr<GameConfig> Load(const std::string& path = FILE_PATH);
};

} // namespace Kelvo
