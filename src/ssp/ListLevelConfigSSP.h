#pragma once
// The authored rows of the screw-sort levels: from which level on a level has
// how many screws, in one row of holes or two.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::SSP {

struct LevelConfig {
    /// First level number the row applies to.
    int level = 1;
    /// 1 or 2 rows of holes.
    int numberRow = 1;
    /// Number of screws; the level has one hole more.
    int numberScrew = 3;
};

class ListLevelConfigSSP {
public:
    static constexpr const char* FILE = "config/ssp_levels.json";
    /// More screws than this would not fit on any screen; a row asking for more is cut down.
    static constexpr int MAX_SCREW = 59;

    std::vector<LevelConfig> levelConfigs;

    /// The last row whose level is at or below `level`, made playable: with no
    /// such row the first row, rows clamped to 1..2, 1..MAX_SCREW screws. Each
    /// repair is logged with one line naming the row.
    LevelConfig GetLevelConfig(int level) const;

    /// The editing command: the three shipped rows, rows below level 5 on one
    /// row of holes and the others on two, sorted by level.
    void SetDataFromCode();

    /// Rows from `{"levelConfigs": [{"level", "numberRow", "numberScrew"}, ...]}`.
    /// A malformed row is logged and left out; a file without the list gives none.
    static std::shared_ptr<ListLevelConfigSSP> FromJson(const nlohmann::ordered_json& root, const std::string& fileName);
    /// The shipped file under the assets folder; nothing (logged) when it is missing.
    static std::shared_ptr<ListLevelConfigSSP> Load(const std::string& path = FILE);
    nlohmann::ordered_json ToJson() const;
    /// Writes the rows to a file ("saves the asset"); false, logged, when it cannot.
    bool Save(const std::string& filePath) const;
};

} // namespace Kelvo::SSP
