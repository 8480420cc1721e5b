// The win screen's rules on plain data: the level-progress reward bar and the
// combo bonus table.
#include "ui/results/LevelReward.h"
#include "ui/results/ResultScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kelvo;
using LevelReward::PlanBar;

namespace {

// The type defaults to a background, so a test names it just for features. Gold items are not made
// here: PlanBar creates them itself.
LevelRewardItem Item(const std::string& name, int levelUnlock, const std::string& type = LevelRewardItem::BACKGROUND) {
    LevelRewardItem item;
    item.name = name;
    item.levelUnlock = levelUnlock;
    item.itemType = type;
    return item;
}

} // namespace

TEST(RewardBar, ShowsTheStepOfEachWinTowardTheNextReward) {
    // Out of order on purpose: the bar orders the rewards by their level.
    const std::vector<LevelRewardItem> shop = {Item("Ocean", 10), Item("Twilight", 0), Item("Aurora", 5),
                                               Item("add-tube", 7, LevelRewardItem::FEATURE), Item("Meadow", 50)};
    // `tracked` is the level just won and `level` the one the game has moved on to. `before` and
    // `after` are the bar's texts on either side of this win.
    struct Case {
        int tracked, level;
        std::vector<std::string> preUnlock;
        std::string reward, before, after;
        bool reached;
    };
    // The bar shows tracked minus start, then level minus start, out of target minus start. Toward
    // Aurora at 5 it starts at level 1: 3 - 1 and 4 - 1 out of 5 - 1 give 2/4 and 3/4. Past Ocean
    // at 10 the way to Meadow at 50 has 40 steps, so 12 and 13 give 2/40 and 3/40. Twilight at
    // level 0 is not ahead of any case.
    const std::vector<Case> cases = {
        // The first reward opens at 5: having won 3, then 4.
        {3, 4, {}, "Aurora", "2/4", "3/4", false},
        {4, 5, {}, "Aurora", "3/4", "4/4", true},
        // Past a reward, the bar counts from it; feature rewards take their turn.
        {5, 6, {}, "add-tube", "0/2", "1/2", false},
        {6, 7, {}, "add-tube", "1/2", "2/2", true},
        {7, 8, {}, "Ocean", "0/3", "1/3", false},
        // Rewards unlocked early are passed over; the first one left counts from level 1.
        {3, 4, {"add-tube", "Aurora"}, "Ocean", "2/9", "3/9", false},
        {12, 13, {}, "Meadow", "2/40", "3/40", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward + " at " + std::to_string(c.level));
        LevelReward::Bar bar = PlanBar(shop, c.preUnlock, c.tracked, c.level);
        EXPECT_EQ(bar.item.name, c.reward);
        EXPECT_EQ(bar.Text(bar.Before()), c.before);
        EXPECT_EQ(bar.Text(bar.After()), c.after);
        EXPECT_EQ(bar.IsReached(), c.reached);
        // Three steps of four must give 0.75. An integer division would give 0 at each step short
        // of the target.
        EXPECT_FLOAT_EQ(bar.ToFraction(), static_cast<float>(bar.After()) / bar.Span()) << "fractions in floating point";
    }
}

TEST(RewardBar, PastTheLastRewardEveryTenthLevelOpensAGoldReward) {
    const std::vector<LevelRewardItem> shop = {Item("Aurora", 5), Item("Meadow", 50)};
    struct Case {
        int tracked, level, start, target;
        std::string before, after;
        bool reached;
    };
    // Start and target count from the last reward, Meadow at 50, in blocks of ten picked by the
    // tracked level. Tracked 69 is 19 past it, so the block is 10 to 20 and the win goes from 9/10
    // to 10/10. Tracked 70 is 20 past it and already opens the next block, 20 to 30, at 0/10.
    const std::vector<Case> cases = {
        {50, 51, 0, 10, "0/10", "1/10", false},
        {60, 61, 10, 20, "0/10", "1/10", false},
        {69, 70, 10, 20, "9/10", "10/10", true},
        {70, 71, 20, 30, "0/10", "1/10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelReward::Bar bar = PlanBar(shop, {}, c.tracked, c.level);
        EXPECT_EQ(bar.start, c.start);
        EXPECT_EQ(bar.target, c.target);
        EXPECT_EQ(bar.Text(bar.Before()), c.before);
        EXPECT_EQ(bar.Text(bar.After()), c.after);
        EXPECT_EQ(bar.IsReached(), c.reached);
        EXPECT_EQ(bar.item.itemType, LevelRewardItem::GOLD);
        EXPECT_EQ(bar.item.name, "Gold");
        EXPECT_EQ(bar.item.goldUnlock, 150);
        // This level also counts from the last reward: for the win that reaches level 70 it is 20,
        // not 70.
        EXPECT_EQ(bar.item.levelUnlock, c.target);
    }
}

TEST(RewardBar, WhenTheRewardsAheadCameEarlyTheBarWaitsAtZeroInsteadOfANegativeStart) {
    // The last reward lies ahead, but it (and everything above the tracked level) is owned already.
    const std::vector<LevelRewardItem> shop = {Item("Aurora", 5), Item("Meadow", 50)};
    // Counted from Meadow at 50, levels 10 and 11 would be -40 and -39. Both are held at 0, so the
    // text stays at 0/10 and the fractions never turn negative.
    LevelReward::Bar bar = PlanBar(shop, {"Meadow"}, 10, 11);
    EXPECT_GE(bar.start, 0);
    EXPECT_EQ(bar.Text(bar.Before()), "0/10");
    EXPECT_EQ(bar.Text(bar.After()), "0/10");
    EXPECT_FALSE(bar.IsReached());
    EXPECT_FLOAT_EQ(bar.FromFraction(), 0.f);
    EXPECT_FLOAT_EQ(bar.ToFraction(), 0.f);
    EXPECT_EQ(bar.item.itemType, LevelRewardItem::GOLD);

    // With no rewards at all the gold rewards count from the first level.
    LevelReward::Bar none = PlanBar({}, {}, 3, 4);
    // Level 4 is itself the count here. That differs from the way to a first reward, which starts
    // at level 1 and would show 3 steps at this level.
    EXPECT_EQ(none.Text(none.After()), "4/10");
}

TEST(RewardBar, ARewardListedTwiceCountsOnceAtItsFirstLevel) {
    const std::vector<LevelRewardItem> shop = {Item("Aurora", 5), Item("Aurora", 12), Item("Ocean", 10)};
    // Level 12 lies ahead, so the second Aurora would be the next target if it counted. Without it
    // the last reward is Ocean at 10, and 11 - 10 gives 1/10 toward gold.
    LevelReward::Bar bar = PlanBar(shop, {}, 10, 11);
    EXPECT_EQ(bar.item.itemType, LevelRewardItem::GOLD) << "Aurora at 12 is the same reward as at 5";
    EXPECT_EQ(bar.Text(bar.After()), "1/10");
}

TEST(ComboBonus, TheLastEntryAtOrBelowTheCountPaysAndACountBelowEveryEntryPaysNothing) {
    // Each entry is a combo count and the gold it pays, in rising order. A count between two
    // entries takes the lower one, so 4 pays 10 like 3, and counts past the end take the last.
    // Entries do not add up: 5 pays 20, not 35.
    const std::vector<std::pair<int, int>> table = {{2, 5}, {3, 10}, {5, 20}};
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 0}, {2, 5}, {3, 10}, {4, 10}, {5, 20}, {40, 20}};
    for (auto [count, gold] : cases) EXPECT_EQ(LevelReward::ComboBonus(table, count), gold) << "combo " << count;
    // An empty table has no entry at or below any count, so it pays nothing.
    EXPECT_EQ(LevelReward::ComboBonus({}, 9), 0);
}

TEST(WinGold, BonusLevelsPayDouble) {
    EXPECT_EQ(LevelReward::WinGold(10, "NORMAL"), 10);
    EXPECT_EQ(LevelReward::WinGold(10, ""), 10);
    EXPECT_EQ(LevelReward::WinGold(10, "SPECIAL"), 20);
    EXPECT_EQ(LevelReward::WinGold(10, "BOSS"), 20);
}

TEST(WinShare, TheLineTellsTheResultAndNothingOfThePlayer) {
    using Kelvo::ScreenLevelWin;
    using Kelvo::WinSummary;
    struct Case {
        WinSummary s;
        const char* share;
        const char* par;
    };
    WinSummary daily;
    daily.daily = true;
    daily.date = "2027-01-05";
    daily.counted = true;
    daily.taps = 14;
    daily.par = 14;
    daily.perfect = true;
    daily.streak = 3;
    // Taps and `perfect` are all that differ from `daily`, so the lost "Perfect" text and the
    // changed share line come from these two. The streak stays, since going over par does not
    // break it.
    WinSummary over = daily;
    over.taps = 16;
    over.perfect = false;
    WinSummary level;
    level.level = 12;
    level.counted = true;
    level.taps = 20;
    // `counted` and `taps` are left unset here. The share line then says "won" in place of a
    // number of taps, and the par text is empty.
    WinSummary screws;
    screws.level = 15;
    // A daily is told by its date, par and streak, an ordinary level by its number and, where they
    // were counted, its taps.
    const Case cases[] = {
        {daily, "Kelvo daily 2027-01-05 \xE2\x80\x94 14 taps (par 14) \xE2\x98\x85 streak 3", "Perfect \xE2\x80\x94 par 14!"},
        {over, "Kelvo daily 2027-01-05 \xE2\x80\x94 16 taps (par 14) \xC2\xB7 streak 3", "16 taps \xC2\xB7 par 14"},
        {level, "Kelvo level 12 \xE2\x80\x94 20 taps", "20 taps"},
        {screws, "Kelvo level 15 \xE2\x80\x94 won", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(ScreenLevelWin::ShareText(c.s), c.share);
        EXPECT_EQ(ScreenLevelWin::ParText(c.s), c.par);
    }
}
