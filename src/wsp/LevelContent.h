#pragma once
// The authored ball-sort content: the tutorial level, the override list, the
// hand-made levels and the special-level list, read from JSON under the
// assets folder, checked, and built into the game scene.
//
// Every entry is checked when it is read. An entry with a problem is reported
// with one log line naming the file and the entry and is left out, so its
// level number falls back to the generated level.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "wsp/gen/LevelData.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Kelvo {
class GamePlayGroup;
}

namespace Kelvo::WSP {

class CustomLevel;
class ListBallColorConfig;
class ListCustomLevel;
class ListSpecialLevel;
class Tube;
class WaterSortPuzzle;

/// What the content is checked against.
struct LevelContentLimits {
    int paletteCount = 0; ///< colours of the palette the levels are played with
    int tubeCapacity = 4; ///< anchors of the board's tube template
};

struct CustomTubeDesc {
    engine::Vector2 position;
    float rotation = 0; ///< degrees
    float scale = 1;
    int size = 0;       ///< capacity; 0 = the template's
    std::vector<int> colors; ///< top ball first
    bool bonus = false;
};

struct CustomLevelDesc {
    std::string id;
    bool isBlindMode = false;
    bool useDataBalls = false;
    bool useTubeLayout = false;
    bool shuffleBallColor = false;
    std::vector<CustomTubeDesc> tubes;

    /// The authored tubes but the bonus one, unshuffled (what CustomLevel::GetLevelData starts from).
    LevelData ToLevelData(int tubeCapacity) const;
};

struct OverrideDesc {
    int level = 0;
    std::optional<LevelData> data; ///< normalised
    std::string customLevel;       ///< id of a custom level; wins over data
};

/// Why level data cannot be played as it stands (no tubes or balls, more tubes
/// listed than built, a tube over its capacity or beyond the template's, a colour
/// id outside the palette), or empty when it can.
std::string FindLevelDataProblem(const LevelData& data, const LevelContentLimits& limits);

class LevelContent {
public:
    static constexpr const char* LEVELS_FILE = "config/wsp_levels.json";
    static constexpr const char* CUSTOM_LEVELS_FILE = "config/wsp_custom_levels.json";
    static constexpr int MAX_TUBES = 30;

    std::optional<LevelData> levelTutorial;
    std::vector<OverrideDesc> overrides;
    std::vector<CustomLevelDesc> customLevels;
    /// Ids of custom levels, in play order.
    std::vector<std::string> specialLevels;

    /// {"customLevels": [...], "listSpecialLevel": [{"customLevel": id}, ...]}.
    /// Read before ReadLevels, whose overrides may name these levels.
    void ReadCustomLevels(const nlohmann::ordered_json& root, const std::string& fileName,
                          const LevelContentLimits& limits);
    /// {"levelTutorial": LevelData, "listCustomLevel": [{"level": n, "data": LevelData}
    /// or {"level": n, "customLevel": id}, ...]}.
    void ReadLevels(const nlohmann::ordered_json& root, const std::string& fileName, const LevelContentLimits& limits);

    /// Both shipped files; a missing or broken file is logged and gives no entries.
    static LevelContent Load(const LevelContentLimits& limits);

    const CustomLevelDesc* FindCustomLevel(const std::string& id) const;
};

/// The objects built from the content (weak handles: the scene owns them).
struct InstalledLevelContent {
    engine::Ref<ListCustomLevel> listCustomLevel;
    std::shared_ptr<ListSpecialLevel> listSpecialLevel;
    std::vector<engine::Ref<CustomLevel>> customLevels; ///< in the order of LevelContent::customLevels
};

/// A hidden hand-made level under `parent`, its tubes shaped like the board's tube template.
CustomLevel* BuildCustomLevel(const CustomLevelDesc& desc, engine::Transform* parent, const Tube& tubeTemplate,
                              std::shared_ptr<ListBallColorConfig> palette);

/// Builds the content under `parent` (hand-made levels in a hidden holder, the
/// override list on its own object) and hands it to the board (levelTutorial,
/// listCustomLevel, and the levelCatalogue over this content and the registered
/// GameConfig) and to the gameplay group (listSpecialLevel, when given).
/// The hand-made levels get the board's listColorReskinV3.
InstalledLevelContent InstallLevelContent(const LevelContent& content, WaterSortPuzzle& board, GamePlayGroup* gameplay,
                                          engine::Transform* parent);

} // namespace Kelvo::WSP
