// The shop's rules on plain data: what a card shows, what the player owns,
// the upgrade of old stored names, the pre-unlock record, the authoring
// reorder and the gold button's cool-down.
#include "data/PlayerSecret.h"
#include "ui/shop/ShopRules.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Kelvo;
namespace R = Kelvo::ShopRules;

namespace {

// Both lock flags start from the same argument, so an item begins exactly as it was authored. A
// test that then flips isLock alone models an item unlocked since. A zero level, price or ad count
// means the item has no such condition.
std::shared_ptr<ShopItemScrollData> Item(std::string name, bool locked, int level = 0, int gold = 0, int ads = 0) {
    auto item = std::make_shared<ShopItemScrollData>();
    item->name = std::move(name);
    item->isLock = item->authoredLock = locked;
    item->levelUnlock = level;
    item->goldUnlock = gold;
    item->adsUnlock = ads;
    return item;
}

} // namespace

TEST(ShopRules, ViewStateFollowsSelectionLockPriceLevelAndAdsInThatOrder) {
    struct Case {
        const char* what;
        bool select, locked;
        int level, gold, ads, adsWatched, playerLevel;
        const char* state;
    };
    // Rows keep lower-ranking conditions set as well, so a swap in the order of the checks shows
    // up. The first row has a selection, an unmet level, a price and three ads, yet only the
    // selection counts. The row with 2 of 2 ads watched gives plain LOCK, because reading the
    // state does not unlock anything.
    const Case cases[] = {
        {"selected wins over everything", true, true, 20, 300, 3, 0, 1, R::SELECT},
        {"owned", false, false, 20, 300, 0, 0, 1, R::UNLOCK},
        {"a price shows before the level", false, true, 30, 1000, 0, 0, 5, R::GOLD_LOCK},
        {"below its level", false, true, 20, 0, 0, 0, 19, R::LEVEL_LOCK},
        {"level reached, ads to watch", false, true, 20, 0, 3, 1, 20, R::ADS_LOCK},
        {"ads only", false, true, 0, 0, 2, 0, 1, R::ADS_LOCK},
        {"every ad watched but not yet unlocked", false, true, 0, 0, 2, 2, 1, R::LOCK},
        {"no condition at all", false, true, 0, 0, 0, 0, 1, R::LOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = Item("1", c.locked, c.level, c.gold, c.ads);
        item->isSelect = c.select;
        EXPECT_EQ(R::ViewState(*item, c.playerLevel, c.adsWatched), c.state);
    }
}

TEST(ShopRules, RemainingAdsAndTheirFillStayInRange) {
    auto item = Item("1", true, 0, 0, 3);
    EXPECT_EQ(R::RemainingAds(*item, 1), 2);
    EXPECT_EQ(R::RemainingAds(*item, 5), 0) << "never negative";
    // The fill is ads watched over ads needed, held between 0 and 1: 1 of 3 gives a third, 7 of 3
    // gives 1 and -2 gives 0. An item needing no ads gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(R::AdsFill(*item, 1), 1.f / 3.f);
    EXPECT_FLOAT_EQ(R::AdsFill(*item, 7), 1.f);
    EXPECT_FLOAT_EQ(R::AdsFill(*item, -2), 0.f);
    EXPECT_FLOAT_EQ(R::AdsFill(*Item("2", true), 4), 0.f) << "an item needing no ads";
}

TEST(ShopRules, UnlockOwnsStoredItemsPricesReachedLevelsInAdsAndKeepsForeignNames) {
    // Each item takes its own way through the update: authored open, stored as owned despite its
    // price, level just reached, level not reached, and ads alone.
    ShopItems items{Item("1", false), Item("2", true, 0, 300), Item("3", true, 10), Item("4", true, 20),
                    Item("5", true, 0, 0, 2)};
    ShopBackground bg;
    bg.unlock = {"old", "2"};
    // The list holds one entry per watched ad, so a repeated name is the count and must not be
    // treated as a duplicate. "5" appears twice and meets its need of 2.
    bg.ads = {"5", "5", "4"};
    R::UpdateUnlock(items, bg, 10);

    EXPECT_FALSE(items[1]->isLock) << "in the stored list";
    EXPECT_EQ(items[2]->adsUnlock, R::LEVEL_ITEM_ADS) << "level 10 reached: three ads";
    EXPECT_TRUE(items[2]->isLock);
    EXPECT_EQ(items[3]->adsUnlock, 0) << "level 20 not reached";
    EXPECT_FALSE(items[4]->isLock) << "both ads watched";
    EXPECT_EQ(bg.unlock, (std::vector<std::string>{"1", "2", "5", "old"}))
        << "unlocked items in item order, then the names no item has";
}

TEST(ShopRules, OldStoredNamesAreRenamedInBothListsOnly) {
    ShopBackground bg;
    bg.unlock = {"a", "c", "x"};
    bg.preUnlock = {"f", "b"};
    bg.select = "a";
    bg.ads = {"a"};
    // The return value tells whether a name changed. Names are replaced in place, so the order
    // stays, and "x", which has no new name, is kept.
    EXPECT_TRUE(R::MigrateStoredNames(bg));
    EXPECT_EQ(bg.unlock, (std::vector<std::string>{"1", "3", "x"}));
    EXPECT_EQ(bg.preUnlock, (std::vector<std::string>{"6", "2"}));
    EXPECT_EQ(bg.select, std::string("a"));
    EXPECT_EQ(bg.ads, std::vector<std::string>{"a"});
    EXPECT_FALSE(R::MigrateStoredNames(bg)) << "a second start has nothing to do";
}

TEST(ShopRules, PreUnlockRecordsItemsOwnedBeforeTheirLevelLowestFirstAndOnce) {
    ShopItems items{Item("8", true, 40), Item("7", true, 30, 1000), Item("6", true, 20), Item("3", true, 10),
                    Item("1", false, 50)};
    ShopBackground bg;
    bg.unlock = {"1", "8", "7", "3"};
    bg.preUnlock = {"8"};
    // authoredLock stays true, which tells this item apart from "1", where both flags are false.
    items[1]->isLock = false; // bought this session: still authored locked
    // With level 12 played, "7" (level 30) is the one name to add. It goes behind the "8" already
    // recorded, and the second call finds nothing new and returns false.
    EXPECT_TRUE(R::RecordPreUnlock(items, bg, 12));
    EXPECT_EQ(bg.preUnlock, (std::vector<std::string>{"8", "7"}))
        << "3 is below the level played, 6 is not owned, 1 was never locked, 8 is there already";
    EXPECT_FALSE(R::RecordPreUnlock(items, bg, 12));
}

TEST(ShopRules, FixBackgroundItemsReordersAndSpacesLevelsTenApart) {
    ShopItems items{Item("a", false), Item("b", true, 25), Item("c", true, 0, 300), Item("d", true, 12),
                    Item("e", true, 40)};
    ASSERT_TRUE(R::FixBackgroundItems(items, {"c", "e", "a", "b"}));
    std::vector<std::string> names;
    for (auto& i : items) names.push_back(i->name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "e", "a", "b", "d"})) << "a left-out item keeps a place after";
    // The lowest level found, 12, goes to the first item with a level in the new order, and each
    // later one gets ten more: e 12, b 22, d 32. Their old levels of 40, 25 and 12 are not kept.
    EXPECT_EQ(items[1]->levelUnlock, 12) << "the lowest level first";
    EXPECT_EQ(items[3]->levelUnlock, 22);
    EXPECT_EQ(items[4]->levelUnlock, 32);
    EXPECT_EQ(items[0]->levelUnlock, 0) << "items without a level keep none";

    std::string missing;
    EXPECT_FALSE(R::FixBackgroundItems(items, {"c", "zz"}, &missing));
    EXPECT_EQ(missing, "zz");
    EXPECT_EQ(items.front()->name, "c") << "an unknown name changes nothing";
    EXPECT_EQ(items[1]->levelUnlock, 12);
}

TEST(ShopRules, CooldownCountsDownFromItsStampAndNeverExceedsItsLength) {
    const std::int64_t s = R::TICKS_PER_SECOND;
    const std::int64_t now = 638'000'000'000'000'000;
    struct Case {
        const char* what;
        std::int64_t start;
        float length;
        double remaining;
        const char* text;
    };
    // What remains is the length minus the seconds since the stamp, held between 0 and the length:
    // 730 - 5 = 725, shown as 12:05, while 300 - 400 becomes 0. For the INT64_MIN row the plain
    // difference of now and start does not fit in 64 bits, so the elapsed time must be worked out
    // without overflowing.
    const Case cases[] = {
        {"just started", now, 300, 300, "5:00"},
        {"a second in", now - s, 300, 299, "4:59"},
        {"half a second in: whole seconds shown", now - s / 2, 300, 299.5, "4:59"},
        {"long cool-downs show total minutes", now - 5 * s, 730, 725, "12:05"},
        {"over", now - 400 * s, 300, 0, "0:00"},
        {"a stamp in the future is held to one length", now + 86400 * s, 300, 300, "5:00"},
        {"a tampered stamp far in the past", INT64_MIN, 300, 0, "0:00"},
        {"a tampered stamp far in the future", INT64_MAX, 300, 300, "5:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double left = R::CooldownRemaining(c.start, now, c.length);
        EXPECT_DOUBLE_EQ(left, c.remaining);
        EXPECT_EQ(R::FormatCooldown(left), c.text);
    }
    // The fraction is cut off, not rounded, otherwise this would read 1:00.
    EXPECT_EQ(R::FormatCooldown(59.99), "0:59");
}
