#include "wsp/WaterSortPuzzle.h"

#include "wsp/ListBallColorConfig.h"
#include "wsp/gen/LevelGenerator.h"

#include <algorithm>

namespace Kelvo::WSP {

LevelData WaterSortPuzzle::GetLevelData(int level) const {
    if (levelSource) return levelSource(level);
    // Until the authored catalogue is loaded: the generator's level for the number.
    int colors = std::min(3 + (level - 1) / 5, listColorReskinV3 ? listColorReskinV3->Count() : 3);
    return LevelGenerator::SimpleGenerateValidLevel(level - 1, colors, 4);
}

} // namespace Kelvo::WSP
