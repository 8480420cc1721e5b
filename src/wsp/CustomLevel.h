#pragma once
// A hand-authored ball-sort level: a scene object whose CustomTube children
// are its tubes, with its own palette, blind flag and play options.
#include "core/_BaseBehaviour.h"
#include "wsp/gen/LevelData.h"

#include <memory>
#include <vector>

namespace Kelvo::WSP {

class CustomTube;
class ListBallColorConfig;
class WaterSortPuzzle;

class CustomLevel : public _BaseBehaviour {
public:
    bool isBlindMode = false;
    std::shared_ptr<ListBallColorConfig> listColor;
    /// The authored tube that plays the bonus tube, or none.
    engine::Ref<CustomTube> bonusTubeAdded;
    /// Spawn the authored colours as they are; otherwise they are dealt anew.
    bool useDataBalls = false;
    /// Spawn with the authored tube positions instead of the row layout.
    bool useTubeLayout = false;
    /// Reshuffle the authored data before it is played (seeded by the normal-mode level).
    bool shuffleBallColor = false;

    /// Every CustomTube beneath this object, in hierarchy order (inactive ones too).
    std::vector<CustomTube*> ListCustomTube() const;

    /// The authored tubes but the bonus one, as level data; reshuffled with the
    /// player's normal-mode level when shuffleBallColor is set.
    LevelData GetLevelData() const;
    /// The same with the normal-mode level given.
    LevelData GetLevelData(int normalLevel) const;

    /// Moves whole tube contents between tubes of equal ball count and renames
    /// the colours, both drawn from one random source seeded with `seed`.
    static void ShuffleBallColor(LevelData& data, int seed);
    /// The player's normal-mode level, which seeds the reshuffles of authored levels.
    static int NormalModeLevel();

    /// Sandbox play: reads the markers (when this level is active), spawns the
    /// level on the board, activates the board and hides this level.
    void PlayTest();
    /// Captures the board's tubes, balls and bonus tube into this level (board
    /// tool of CreateCustomLevel).
    void SetDataFromGamePlay(WaterSortPuzzle& board);
};

} // namespace Kelvo::WSP
