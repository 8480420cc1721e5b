#pragma once
// The rules of the win screen over plain data: the combo bonus, the level-progress
// reward bar (which reward it heads to, where it starts and what it shows), and the
// reward item the bar can reach.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
}

namespace Kelvo {

/// A reward the bar can head to: a shop background, a feature of the game, or gold.
struct LevelRewardItem {
    static constexpr const char* BACKGROUND = "BACKGROUND";
    static constexpr const char* GOLD = "GOLD";
    static constexpr const char* FEATURE = "FEATURE";

    std::string name;
    std::string itemType = BACKGROUND;
    bool isSelect = false;
    bool isLock = true;
    std::shared_ptr<engine::Sprite> icon;
    int levelUnlock = 0;
    int goldUnlock = 0;
    int adsUnlock = 0;

    /// The gold reward made on the fly once the shop's rewards are behind the player.
    static LevelRewardItem Gold(int levelUnlock);
};

namespace LevelReward {

constexpr int GOLD_REWARD = 150;
constexpr int GOLD_REWARD_EVERY = 10;

/// The bonus of the last entry whose count is at most `count` (entries ascending by
/// count); a count below every entry earns nothing.
int ComboBonus(const std::vector<std::pair<int, int>>& table, int count);

/// Gold the win pays before the ad doubles it: 10, or 20 on special and boss levels.
int WinGold(int baseGold, const std::string& gameMode);

/// What the bar shows for one win.
struct Bar {
    LevelRewardItem item;
    int start = 0;
    int current = 0;
    int target = 0;

    int Span() const { return target - start; }
    /// The counts before and after this win's step, held to 0..span.
    int Before() const;
    int After() const;
    /// The fill fractions, held to 0..1.
    float FromFraction() const;
    float ToFraction() const;
    /// "{0}/{1}" of a count and the span.
    std::string Text(int count) const;
    bool IsReached() const { return current >= target; }
};

/// The bar after a normal win. `candidates`: the shop's backgrounds and the game's
/// feature rewards, in any order; `tracked`: the level just won; `level`: the next one.
/// Rewards the player already unlocked early (`preUnlock`) are passed over. Once every
/// reward is behind the player, every tenth level pays a gold reward; while the last
/// reward still lies ahead but all before it were unlocked early, the bar waits at
/// 0 of 10 instead of counting from a negative start.
Bar PlanBar(std::vector<LevelRewardItem> candidates, const std::vector<std::string>& preUnlock, int tracked, int level);

} // namespace LevelReward
} // namespace Kelvo
