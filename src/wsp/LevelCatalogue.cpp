#include "wsp/WaterSortPuzzle.h"

#include "wsp/ListBallColorConfig.h"
#include "wsp/ListCustomLevel.h"
#include "wsp/gen/LevelGenerator.h"

#include "data/GameConfig.h"

#include <algorithm>

namespace Kelvo::WSP {

namespace {
constexpr int TUTORIAL_LEVEL = 2;
constexpr int BALLS_PER_COLOR = 4;
} // namespace

LevelData WaterSortPuzzle::GetLevelData(int level) const {
    if (levelSource) return levelSource(level);
    // A tutorial that failed to load has no tubes; the level is generated instead.
    if (level == TUTORIAL_LEVEL && levelTutorial.numberTube > 0) return levelTutorial;
    if (ListCustomLevel* overrides = listCustomLevel.Get()) {
        LevelData data;
        if (overrides->TryGetLevelData(level, data)) return data;
    }
    int colors = Config()->GetColorCountWSP(level);
    // Capped by the palette the level is played with. A level spawned by number
    // always gets listColorReskinV3, whatever palette the previous level left
    // in listColor, so its content does not depend on what was played before.
    const ListBallColorConfig* palette = listColorReskinV3 ? listColorReskinV3.get() : listColor.get();
    if (palette) colors = std::min(colors, palette->Count());
    return LevelGenerator::SimpleGenerateValidLevel(level - 1, colors, BALLS_PER_COLOR);
}

} // namespace Kelvo::WSP
