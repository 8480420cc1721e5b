/*
 * Works out the numbers of the win screen from plain values, with no state kept between calls.
 * PlanBar picks the reward and fixes start, current and target; the Bar getters then turn those
 * three into counts, fill fractions and text. Current already includes the level just won, so the
 * "before" getters take one off.
 */
#include "ui/results/LevelReward.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

namespace Kelvo {

LevelRewardItem LevelRewardItem::Gold(int levelUnlock) {
    LevelRewardItem item;
    item.name = "Gold";
    item.itemType = GOLD;
    item.isSelect = false;
    item.isLock = true;
    item.levelUnlock = levelUnlock;
    item.goldUnlock = LevelReward::GOLD_REWARD;
    item.adsUnlock = 0;
    return item;
}

namespace LevelReward {

// Each match overwrites the last, hence the ascending order: with {2,5}, {3,10}, {5,20} a count of
// 4 ends on 10.
int ComboBonus(const std::vector<std::pair<int, int>>& table, int count) {
    int bonus = 0;
    for (const auto& [minimum, gold] : table)
        if (minimum <= count) bonus = gold;
    return bonus;
}

int WinGold(int baseGold, const std::string& gameMode) {
    return gameMode == "SPECIAL" || gameMode == "BOSS" ? baseGold * 2 : baseGold;
}

// With start 5, target 12 and current 7 the step runs from 1 to 2 of 7. The inner max keeps the
// upper bound from falling below 0, which std::clamp does not allow.
int Bar::Before() const { return std::clamp(current - start - 1, 0, std::max(0, Span())); }
int Bar::After() const { return std::clamp(current - start, 0, std::max(0, Span())); }

float Bar::FromFraction() const {
    return Span() > 0 ? std::clamp(static_cast<float>(current - start - 1) / static_cast<float>(Span()), 0.f, 1.f) : 0.f;
}

float Bar::ToFraction() const {
    return Span() > 0 ? std::clamp(static_cast<float>(current - start) / static_cast<float>(Span()), 0.f, 1.f) : 0.f;
}

std::string Bar::Text(int count) const { return fmt::format("{0}/{1}", count, Span()); }

Bar PlanBar(std::vector<LevelRewardItem> candidates, const std::vector<std::string>& preUnlock, int tracked, int level) {
    // Each reward once, by the level it opens at; equal levels keep their order.
    std::vector<LevelRewardItem> a;
    std::unordered_set<std::string> seen;
    for (auto& item : candidates)
        if (seen.insert(item.name).second) a.push_back(std::move(item));
    std::stable_sort(a.begin(), a.end(),
                     [](const LevelRewardItem& x, const LevelRewardItem& y) { return x.levelUnlock < y.levelUnlock; });

    // These point into a, so a must not grow or be reordered from here on.
    std::vector<const LevelRewardItem*> b;
    for (const auto& item : a)
        if (item.levelUnlock > 0 && std::find(preUnlock.begin(), preUnlock.end(), item.name) == preUnlock.end())
            b.push_back(&item);

    Bar bar;
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i]->levelUnlock <= tracked) continue;
        bar.item = *b[i];
        bar.target = b[i]->levelUnlock;
        // From the last reward already passed, or from the first level.
        bar.start = i == 0 ? 1 : b[i - 1]->levelUnlock;
        bar.current = level;
        return bar;
    }

    int highest = 0;
    for (const auto& item : a) highest = std::max(highest, item.levelUnlock);
    const int c = level - highest;
    if (c <= 0) {
        // The last reward is still ahead but every one before it came early: wait at 0.
        bar.start = 0;
        bar.current = 0;
        bar.target = GOLD_REWARD_EVERY;
    } else {
        // An exact multiple stays in the span it completes, so the bar shows full: 10 gives 0 to
        // 10, while 11 gives 10 to 20.
        bar.start = c % GOLD_REWARD_EVERY == 0 ? c - GOLD_REWARD_EVERY : c - c % GOLD_REWARD_EVERY;
        bar.current = c;
        bar.target = bar.start + GOLD_REWARD_EVERY;
    }
    bar.item = LevelRewardItem::Gold(bar.target);
    return bar;
}

} // namespace LevelReward
} // namespace Kelvo
