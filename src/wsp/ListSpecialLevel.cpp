#include "wsp/ListSpecialLevel.h"

namespace Kelvo::WSP {

// (level + 2) divisible by 10, written so the largest level numbers do not overflow.
bool ListSpecialLevel::IsSpecialLevel(int normalLevel) { return normalLevel >= 6 && normalLevel % 10 == 8; }

int ListSpecialLevel::GetSpecialLevelNumber(int normalLevel) {
    return IsSpecialLevel(normalLevel) ? normalLevel / 10 + 1 : 0;
}

const SpecialLevelConfig* ListSpecialLevel::GetSpecialLevel(int normalLevel, int& sLevel) const {
    sLevel = GetSpecialLevelNumber(normalLevel);
    if (sLevel == 0 || levels.empty()) return nullptr;
    return &levels[static_cast<size_t>(sLevel - 1) % levels.size()];
}

} // namespace Kelvo::WSP
