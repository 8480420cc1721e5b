#pragma once
// The authored overrides of generated levels: per level number, a level data
// asset or a hand-authored level.
#include "core/BaseConfig.h"
#include "core/_BaseBehaviour.h"
#include "wsp/gen/LevelData.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Kelvo::WSP {

class CustomLevel;

/// A configuration asset holding one level.
class CustomLevelData : public BaseConfig {
public:
    LevelData levelData;
};

struct OverrideLevelData {
    int level = 0;
    std::shared_ptr<CustomLevelData> data;
    /// Wins over data when set.
    engine::Ref<CustomLevel> customLevel;
};

class ListCustomLevel : public _BaseBehaviour {
public:
    /// Level numbers are unique; with a repeated one the first entry is used.
    std::vector<OverrideLevelData> listLevel;

    /// The entry for `level`, normalised (ValidateLevelData): the hand-authored
    /// level's data when it has one, else a copy of the asset's; the stored entry
    /// is left as authored. False, with `levelData` emptied, when no entry can give data.
    bool TryGetLevelData(int level, LevelData& levelData);

    /// Renumbers the colours from 0 when the smallest id is above 0, so authored
    /// levels may count their colours from any base.
    static void ValidateLevelData(LevelData& levelData);

private:
    /// Built on first use and kept for the life of the component.
    const std::unordered_map<int, size_t>& DictLevel();
};

} // namespace Kelvo::WSP
