#pragma once
// What ball-sort level N is: the tutorial, an authored override (level data or
// a hand-made level, reshuffled when it asks to be), or a deal of the generator
// sized by the difficulty table and capped by the palette; and whether it is
// played blind. Plain code over explicit inputs, so the board, the command line
// and the tests ask the same object without a scene, an App or a player record.
#include "wsp/gen/LevelData.h"

#include <climits>
#include <memory>
#include <unordered_map>

namespace Kelvo {
class GameConfig;
}

namespace Kelvo::WSP {

class LevelContent;

enum class LevelSource { Tutorial, Override, HandMade, Generated };

struct CatalogueLevel {
    LevelData levelData;
    bool isBlindMode = false;
    LevelSource source = LevelSource::Generated;
};

class LevelCatalogue {
public:
    static constexpr int TUTORIAL_LEVEL = 2;
    static constexpr int BALLS_PER_COLOR = 4;

    /// `config` null: every level gets GameConfig::DEFAULT_COLORS. `content` null:
    /// no tutorial and no overrides. Generated levels get at most `paletteCount`
    /// colours. Hand-made tubes of capacity 0 get `tubeCapacity`.
    LevelCatalogue(std::shared_ptr<const GameConfig> config, std::shared_ptr<const LevelContent> content,
                   int paletteCount = INT_MAX, int tubeCapacity = 4);

    /// Level `level`; a hand-made override that reshuffles its colours is seeded
    /// with `normalModeLevel` (the player's normal-mode level while it is played).
    CatalogueLevel GetLevel(int level, int normalModeLevel) const;
    /// As played from the normal progression, where the normal-mode level is `level`.
    CatalogueLevel GetLevel(int level) const { return GetLevel(level, level); }
    LevelData GetLevelData(int level, int normalModeLevel) const { return GetLevel(level, normalModeLevel).levelData; }
    LevelData GetLevelData(int level) const { return GetLevel(level).levelData; }

    /// Whether what `level` is depends on the normal-mode level (a reshuffled
    /// hand-made override), so a caller need only look that up when it does.
    bool IsReshuffled(int level) const;
    /// Colours of the generated deal of `level`, after the palette cap.
    int GetColorCount(int level) const;
    /// Levels 5, 8, 11, 14 and so on hide every ball but the top one of each tube.
    static bool IsBlindLevel(int level);

    /// The shipped configuration, palette and content, read from the assets
    /// folder as the game scene reads them (problems are logged the same way).
    static LevelCatalogue LoadShipped();

    const std::shared_ptr<const LevelContent>& content() const { return m_Content; }

private:
    std::shared_ptr<const GameConfig> m_Config;
    std::shared_ptr<const LevelContent> m_Content;
    int m_PaletteCount;
    int m_TubeCapacity;
    std::unordered_map<int, size_t> m_Overrides; ///< level -> index into the content's overrides
};

} // namespace Kelvo::WSP
