#pragma once
// The special levels: hand-authored levels offered at fixed points of the
// normal progression (normal levels 8, 18, 28, ...), the list repeating.
#include "core/BaseConfig.h"

#include "engine/core/Object.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <vector>

namespace Kelvo::WSP {

class CustomLevel;

struct SpecialLevelConfig {
    /// Shown by the special-level popup; may be empty.
    std::shared_ptr<engine::Sprite> icon;
    engine::Ref<CustomLevel> customLevel;
};

class ListSpecialLevel : public BaseConfig {
public:
    std::vector<SpecialLevelConfig> levels;

    /// Normal levels 8, 18, 28 and so on.
    static bool IsSpecialLevel(int normalLevel);
    /// 1 for normal level 8, 2 for 18, ...; 0 for a level that is not special.
    static int GetSpecialLevelNumber(int normalLevel);
    /// The entry played at `normalLevel`, the list repeating; sLevel = its
    /// special number. Null (sLevel 0) when the level is not special, and null
    /// when the list is empty.
    const SpecialLevelConfig* GetSpecialLevel(int normalLevel, int& sLevel) const;
};

} // namespace Kelvo::WSP
