// The shop over the real game scene, driven by clicks: buying with gold,
// opening by level and ads (backgrounds, board looks and companions alike),
// the selection and the page it jumps to, the gold
// button's cool-down across restarts and a clock set back, and what the game
// start does to old records.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "services/ABTestController.h"
#include "core/Controllers.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "data/LocalClock.h"
#include "data/PlayerSecret.h"
#include "effects/PlayerGoldUI.h"
#include "scenes/GameScenes.h"
#include "services/ServicesController.h"
#include "ui/CompanionIdle.h"
#include "ui/RewardAds.h"
#include "ui/ScreenInGame.h"
#include "wsp/WaterSortPuzzle.h"
#include "ui/ScreenConfirm.h"
#include "ui/StateSwitcherUI.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "ui/shop/ButtonAddGold.h"
#include "ui/shop/ScreenShop.h"
#include "ui/shop/ShopItemScroll.h"
#include "ui/shop/ShopLayout.h"
#include "ui/shop/ShopRules.h"
#include "ui/shop/ShopScrollSnap.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>

using namespace Kelvo;
namespace R = Kelvo::ShopRules;

namespace {

// Runs the shop inside the real game scene with its two outside inputs replaced: ad requests land
// in a list and the time is a plain number. A test calls Boot, usually with a starting record,
// then Open, then taps cards and hands out rewards with Deliver. Nothing is paid for an ad until
// Deliver runs, so a test can look at the state between asking and being rewarded.
class Shop : public ::testing::Test {
protected:
    TestWorld world;
    // Rewards of ads asked for and not yet answered, oldest first. Its size is how the tests tell
    // whether a click really asked for an ad.
    std::vector<std::function<void()>> rewards;
    // Event names in the order they were pushed. Boot does not empty the list, so a test that
    // boots twice counts over both runs.
    std::vector<std::string> pushed;
    // The game's present time in ticks. Stepping the world does not move it; a test adds multiples
    // of TICKS_PER_SECOND and then steps, so that the screen gets a chance to read the new time.
    std::int64_t clock = 638'000'000'000'000'000;

    void SetUp() override {
        // Keeps the reward instead of running it. The hook captures this fixture and is installed
        // through a static call, so TearDown has to remove it before the fixture is gone.
        RewardAds::SetRequestForTests([this](std::function<void()> reward) { rewards.push_back(std::move(reward)); });
        LocalClock::SetNowSource([this] { return LocalClock::FromTicks(clock); });
    }
    void TearDown() override {
        RewardAds::SetRequestForTests(nullptr);
        LocalClock::SetNowSource(nullptr);
    }

    /// The game as `kelvo play` starts it, with the player record set up before the scene loads.
    void Boot(const std::function<void(PlayerSecret&)>& player = {}) {
        // Empties the pool first so that a second Boot in the same test finds the new scene's
        // objects and not those of the scene before.
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::CONTROLLER_SCENE);
        if (auto* ab = engine::FindFirstObjectOfType<ABTestController>()) ab->sceneObject().SetActive(false);
        // The record is changed after the controller scene has loaded but before the frames below
        // run, so the game's start-up works on the test's values and not on those of a new player.
        if (player) player(P());
        ServicesController* services = Controllers::Get<ServicesController>();
        // A fatal assertion in a helper leaves only the helper; the calling test carries on with
        // its next line.
        ASSERT_NE(services, nullptr);
        services->onPushEvent = [this](const std::string& name) { pushed.push_back(name); };
        world.StepFrames(3);
        ASSERT_NE(Screen(), nullptr);
    }
    void Open() {
        UI()->ShowScreen(Screen());
        world.Step(0.5); // the slide in
    }
    // These lookups go to the pool on every call and keep no pointer, so they stay right after
    // another Boot. Screen() gives null while there is no UIGroup, which Boot checks; P() expects
    // the record to exist.
    static PlayerSecret& P() { return *Pool::Get<PlayerSecret>(); }
    static BackgroundGroup* Background() { return Pool::Get<BackgroundGroup>(); }
    static UIGroup* UI() { return Pool::Get<UIGroup>(); }
    static ScreenShop* Screen() { return UI() ? UI()->ScreenShop() : nullptr; }
    static std::shared_ptr<ShopItemScrollData> Item(const std::string& name) { return Screen()->FindItem(name); }
    // A missing item and an item without a card both give null here, and State turns that into "no
    // view", so a wrong name shows up as a readable mismatch.
    static ShopItemScroll* View(const std::string& name) { return Item(name) ? Item(name)->view.Get() : nullptr; }
    static std::string State(const std::string& name) { return View(name) ? View(name)->state() : "no view"; }
    /// Pages the list to the item's card, as a player would swipe there, and taps it.
    void ClickItem(const std::string& name) {
        ShopItemScroll* view = View(name);
        ASSERT_NE(view, nullptr);
        // The card may sit on a page that is not showing, so its page is looked up by comparing
        // view pointers. The jump is followed by one frame so that the list has moved before the
        // tap.
        ShopScrollSnap* list = Screen()->backgroundScroll.Get();
        for (const auto& [page, views] : list->DictPanelItems())
            for (const auto& v : views)
                if (v == view) list->scrollSnap->JumpToPage(page, false);
        world.StepFrames(1);
        world.Click(view->button.Get());
    }
    void Deliver() {
        // Guards the front() below, which must not be called on an empty list.
        ASSERT_FALSE(rewards.empty());
        // The reward is moved out and erased before it runs, so a reward that asks for another ad
        // can add to the list without disturbing the one being called.
        auto reward = std::move(rewards.front());
        rewards.erase(rewards.begin());
        reward();
    }
    int Count(const std::string& event) const { return static_cast<int>(std::count(pushed.begin(), pushed.end(), event)); }
};

} // namespace

TEST_F(Shop, ALevelItemIsLockedBelowItsLevelThenCostsThreeAdsThenIsSelected) {
    // Item 6 opens at level 20, so 19 is the last level at which it must still be closed.
    Boot([](PlayerSecret& p) { p.CheatSetLevel(19); });
    Open();
    ASSERT_EQ(Item("6")->levelUnlock, 20);
    EXPECT_EQ(State("6"), R::LEVEL_LOCK);
    EXPECT_EQ(View("6")->textLevelUnlock->text, "Level 20");
    ClickItem("6");
    EXPECT_TRUE(rewards.empty()) << "below its level a click asks for nothing";

    // The level changes while the shop is closed, and the reopened shop must show the card in its
    // new state.
    UI()->HideScreen(Screen(), false);
    P().CheatSetLevel(20);
    Open();
    EXPECT_EQ(State("6"), R::ADS_LOCK);
    // The card shows the ads still to watch, while the record counts those already watched. The
    // space after the escaped bytes also ends the last hex escape; without it the digit would be
    // read as part of it.
    EXPECT_EQ(View("6")->textPriceAds->text, "\xE2\x96\xB6 3");
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        ClickItem("6");
        ASSERT_EQ(rewards.size(), 1u);
        Deliver();
        EXPECT_EQ(P().shopBG.GetAdsCount("6"), watched);
        // After the first and second ad the card shows 2 and 1 left. The third opens the item, so
        // the lock and its text are no longer checked.
        if (watched < 3) {
            EXPECT_EQ(State("6"), R::ADS_LOCK);
            EXPECT_EQ(View("6")->textPriceAds->text, "\xE2\x96\xB6 " + std::to_string(3 - watched));
        }
    }
    EXPECT_FALSE(Item("6")->isLock);
    // The third reward both unlocks and selects, with no further click, and the puzzle's own
    // background changes with it.
    EXPECT_EQ(State("6"), R::SELECT);
    EXPECT_EQ(P().shopBG.select, std::string("6"));
    EXPECT_NE(std::find(P().shopBG.unlock.begin(), P().shopBG.unlock.end(), "6"), P().shopBG.unlock.end());
    EXPECT_EQ(Background()->GetState(BackgroundGroup::WSP)->name, "6");
    // One event for each watched ad, not one for the unlock.
    EXPECT_EQ(Count("reward_ads_bg_unlock"), 3);
}

TEST_F(Shop, AnAdClosedEarlyNeverLocksTheCardOrTheGoldButtonAndALateRewardStillCounts) {
    Boot();
    Open();
    ClickItem("5");
    ClickItem("5");
    EXPECT_EQ(rewards.size(), 1u) << "one ad at a time";
    // The gold button waits for its own ad separately from the card, so the card's open request
    // does not stop it, and the list grows to two.
    world.Click(Screen()->btnAdsGold->button.Get());
    ASSERT_EQ(rewards.size(), 2u);
    world.Click(Screen()->btnAdsGold->button.Get());
    EXPECT_EQ(rewards.size(), 2u);

    // Both ads were closed before their end: nothing comes back, the game returns to the front.
    world.app().NotifyPause(true);
    world.StepFrames(1);
    world.app().NotifyPause(false);
    world.StepFrames(1);
    // No reward has come for either first request, so only the return from the pause can have let
    // the card and the button ask again.
    ClickItem("5");
    world.Click(Screen()->btnAdsGold->button.Get());
    ASSERT_EQ(rewards.size(), 4u) << "both ask again";

    const int gold = P().gold;
    // Rewards run in the order of asking: card, gold, card, gold. Item 5 goes from one ad to two
    // and opens. The first gold reward pays 100 and stamps the cool-down at the present time; the
    // clock stands still, so the second one falls inside it.
    for (int i = 0; i < 4; ++i) Deliver();
    EXPECT_EQ(P().shopBG.GetAdsCount("5"), 2) << "a reward that arrives late is the player's all the same";
    EXPECT_FALSE(Item("5")->isLock);
    EXPECT_EQ(P().gold, gold + 100) << "the cool-down started by the first reward turns the second away";
}

TEST_F(Shop, GoldOfExactlyThePriceBuysAndSelectsTheItemAndShortGoldOnlyReports) {
    // One gold below the price of 300, to pin the boundary from below; the test then sets exactly
    // 300.
    Boot([](PlayerSecret& p) { p.gold = 299; });
    Open();
    ASSERT_EQ(Item("2")->goldUnlock, 300);
    EXPECT_EQ(State("2"), R::GOLD_LOCK);
    ClickItem("2");
    EXPECT_EQ(P().gold, 299);
    EXPECT_TRUE(Item("2")->isLock);
    EXPECT_EQ(Count("click_btn_buy_bg_1"), 1) << "a try without the gold is still reported";

    // Written straight to the record with the shop still open, so the click has to compare the
    // price with the gold held now and not with a value read on opening.
    P().gold = 300;
    ClickItem("2");
    ASSERT_TRUE(UI()->ScreenConfirm()->IsShow) << "gold is paid only once the price is agreed";
    world.Click(UI()->ScreenConfirm()->btnYes.Get());
    EXPECT_EQ(P().gold, 0);
    EXPECT_FALSE(Item("2")->isLock);
    EXPECT_EQ(State("2"), R::SELECT);
    EXPECT_EQ(State("1"), R::UNLOCK) << "the earlier selection is let go";
    EXPECT_EQ(P().shopBG.select, std::string("2"));
    // A purchase shows on the counter without further stepping by the test, unlike the ad reward,
    // whose counter waits for the coins to land.
    EXPECT_EQ(Screen()->playerGoldUI->textGold->text, "0");
    // One report from the try with 299 gold and one from the try that bought.
    EXPECT_EQ(Count("click_btn_buy_bg_1"), 2);

    // Owned now: a click selects it again and costs nothing.
    ClickItem("1");
    // With no gold left a second purchase could not go through, so the selection can come back
    // only because the item is owned.
    ClickItem("2");
    EXPECT_EQ(P().gold, 0);
    EXPECT_EQ(P().shopBG.select, std::string("2"));
}

TEST_F(Shop, ACardThatCannotBeHadSaysWhyAndShakes) {
    struct Case {
        const char* item;
        int gold;
        const char* why;
    };
    // The first case has the level but only 120 of the 300 gold. The second has plenty of gold but
    // level 12 of 20, which shows that gold cannot replace the level.
    for (const Case& c : {Case{"2", 120, "Not enough gold"}, Case{"6", 5000, "Opens at level 20"}}) {
        SCOPED_TRACE(c.item);
        Boot([&c](PlayerSecret& p) {
            p.CheatSetLevel(12);
            p.gold = c.gold;
        });
        Open();
        auto* card = View(c.item)->button->GetComponent<engine::RectTransform>();
        // Taken before the tap, because the shake moves the anchored position of the button
        // itself.
        const engine::Vector2 rest = card->anchoredPosition;
        ClickItem(c.item);
        ToastNotify* toast = Pool::Get<ToastGroup>()->Notify();
        ASSERT_TRUE(toast->IsShowing());
        EXPECT_EQ(toast->TxtContent->text, c.why);
        EXPECT_FALSE(UI()->ScreenConfirm()->IsShow);
        world.Step(0.1);
        // Sampled early, while the card is still swinging; either direction counts. A further
        // second must be enough for it to settle within a thousandth of a unit of where it
        // started.
        EXPECT_GT(std::abs(card->anchoredPosition.x - rest.x), 0.5f) << "the card shakes";
        world.Step(1.0);
        EXPECT_NEAR(card->anchoredPosition.x, rest.x, 1e-3f) << "and comes back to its place";
        EXPECT_TRUE(Item(c.item)->isLock);
        EXPECT_EQ(P().gold, c.gold);
        EXPECT_TRUE(rewards.empty());
    }
}

TEST_F(Shop, AGoldPurchaseAsksWithThePriceAndOnlyYesBuysOnce) {
    Boot([](PlayerSecret& p) { p.gold = 450; });
    Open();
    ScreenConfirm* confirm = UI()->ScreenConfirm();
    ClickItem("2");
    ASSERT_TRUE(confirm->IsShow);
    // Looks only for the number, so the wording of the question can change freely as long as the
    // price is in it.
    EXPECT_NE(confirm->textContent->text.find("300"), std::string::npos) << confirm->textContent->text;
    EXPECT_EQ(P().gold, 450) << "nothing is paid before the answer";
    world.Click(confirm->btnNo.Get());
    // Gives the question time to close before its state is read.
    world.Step(0.5);
    EXPECT_FALSE(confirm->IsShow);
    EXPECT_EQ(P().gold, 450);
    EXPECT_TRUE(Item("2")->isLock);

    ClickItem("2");
    ASSERT_TRUE(confirm->IsShow);
    world.Click(confirm->btnYes.Get());
    // The second yes comes at once, before the question has had time to close. One charge leaves
    // 450 - 300 = 150.
    world.Click(confirm->btnYes.Get());
    world.Step(0.5);
    EXPECT_EQ(P().gold, 150);
    EXPECT_EQ(P().shopBG.select, std::string("2"));
    EXPECT_EQ(State("2"), R::SELECT);

    // A later question's yes (the bonus level's quit) buys nothing more.
    P().gold = 900;
    // This question is opened for a purchase and then dropped without an answer. The same screen
    // shown again must have forgotten the purchase, otherwise a yes to leaving the level would
    // spend the gold.
    ClickItem("4");
    ASSERT_TRUE(confirm->IsShow);
    UI()->HideScreen(confirm, false);
    UI()->ShowScreen(confirm);
    // Shown without a purchase behind it, the screen must go back to its own text and not keep the
    // price question.
    EXPECT_EQ(confirm->textContent->text, "Leave this bonus level?\nIt will be skipped.") << "its own question";
    world.Click(confirm->btnYes.Get());
    world.Step(0.5);
    EXPECT_EQ(P().gold, 900);
    EXPECT_TRUE(Item("4")->isLock);
}

TEST_F(Shop, AWatchedAdIsRecordedBeforeItsReportEvenWhenTheNameIsNoNumber) {
    LogCapture log;
    Boot();
    // An item whose name the report cannot read as a number.
    Item("5")->name = "Ocean";
    Open();
    bool recordedFirst = false;
    // Replaces the handler set by Boot, so it has to add to the pushed list itself for Count to
    // keep working. Reading the record inside the handler is what proves the order: at the moment
    // of the report the ad must already be counted.
    Controllers::Get<ServicesController>()->onPushEvent = [&](const std::string& name) {
        pushed.push_back(name);
        if (name == "reward_ads_bg_unlock") recordedFirst = P().shopBG.GetAdsCount("Ocean") == 1;
    };
    ClickItem("Ocean");
    Deliver();
    EXPECT_EQ(P().shopBG.GetAdsCount("Ocean"), 1);
    EXPECT_EQ(Count("reward_ads_bg_unlock"), 1) << "sent, without its number";
    EXPECT_TRUE(recordedFirst);
    // The unreadable name is logged, yet it stops neither the record nor the event.
    EXPECT_TRUE(log.Has("is not a number"));
}

TEST_F(Shop, OpeningJumpsToTheSelectedItemsPageAtTheEndOfTheFrame) {
    Boot([](PlayerSecret& p) {
        p.shopBG.unlock = {"1", "8"};
        p.shopBG.select = "8";
    });
    // Shown directly and not through Open, which steps half a second and would carry out the
    // waiting page jump before it could be seen.
    UI()->ShowScreen(Screen());
    ShopScrollSnap* list = Screen()->backgroundScroll.Get();
    // Pages count from 0, so 1 is the second page. The opening only notes the page; the list moves
    // at the end of the frame.
    EXPECT_EQ(list->pendingPage(), 1) << "the eighth item is on the second page";
    EXPECT_EQ(list->scrollSnap->currentPage(), 0) << "not before the frame ends";
    world.StepFrames(1);
    EXPECT_EQ(list->scrollSnap->currentPage(), 1);
    const float pageWidth = list->scrollSnap->GetComponent<engine::RectTransform>()->worldRect().width;
    ASSERT_GT(pageWidth, 0);
    // Page 1 means the content lies one page width to the left.
    EXPECT_FLOAT_EQ(list->scrollSnap->content->anchoredPosition.x, -pageWidth);
    EXPECT_EQ(State("8"), R::SELECT);
}

TEST_F(Shop, TenViewsForEightItemsLeaveTheLastTwoAsEmptyLockedSlots) {
    Boot();
    // Two pages of five give ten views, a list built for this test apart from the shop's own.
    ShopScrollSnap* list = ShopLayout::BuildItemList(&UI()->sceneObject(), {5, 5});
    ASSERT_GE(Screen()->backgroundItems.size(), 8u);
    // The first eight items only, so the count stays eight even when the shop offers more.
    const ShopItems eight(Screen()->backgroundItems.begin(), Screen()->backgroundItems.begin() + 8);
    list->InitScrollSnap();
    list->ShowItemsData(eight);
    std::vector<ShopItemScroll*> views = list->AllViews();
    ASSERT_EQ(views.size(), 10u);
    // Each view's object is named after the item it shows, which proves that the items fill the
    // views in order.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(views[i]->sceneObject().name, "ShopItem_" + Screen()->backgroundItems[i]->name);
    EXPECT_EQ(views[8]->state(), R::LOCK);
    EXPECT_EQ(views[9]->state(), R::LOCK);
    // Index 7 is the last real item. Its lock comes from the new player's level and must stay
    // distinct from LOCK, the state of a slot without an item.
    EXPECT_EQ(views[7]->state(), R::LEVEL_LOCK) << "a real item is never shown as an empty slot";
}

TEST_F(Shop, AnEmptyItemListOpensWithEmptySlotsAndChangesNoSelection) {
    Boot([](PlayerSecret& p) { p.shopBG.select = "3"; });
    // Emptied after the scene is up but before the shop opens, so that the opening itself meets a
    // list with nothing in it.
    Screen()->backgroundItems.clear();
    Open();
    for (ShopItemScroll* view : Screen()->backgroundScroll->AllViews()) EXPECT_EQ(view->state(), R::LOCK);
    // The selected name matches no item now. It must be left alone, neither cleared nor replaced,
    // and -1 below means that no page jump is waiting.
    EXPECT_EQ(P().shopBG.select, std::string("3"));
    EXPECT_EQ(Screen()->backgroundScroll->pendingPage(), -1);
}

TEST_F(Shop, GoldButtonPaysForAnAdThenCountsDownAndIsReadyAgain) {
    Boot([](PlayerSecret& p) { p.gold = 5; });
    Open();
    ButtonAddGold* button = Screen()->btnAdsGold.Get();
    EXPECT_EQ(button->stateSwitcherUI->currentState, ButtonAddGold::READY);
    world.Click(button->button.Get());
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(P().gold, 5) << "nothing before the ad is watched";
    Deliver();
    EXPECT_EQ(P().gold, 105);
    // The cool-down is kept as the time it began, not as time left, which is what lets it run on
    // while the game is closed.
    EXPECT_EQ(P().cooldownTime.shopAdsGold, clock);
    EXPECT_EQ(button->stateSwitcherUI->currentState, ButtonAddGold::COOLDOWN);
    EXPECT_FALSE(button->button->interactable());
    EXPECT_EQ(button->textTimeCooldown->text, "5:00");
    EXPECT_EQ(Count("reward_ads_shop_gold"), 1);
    EXPECT_EQ(Count("sra_position"), 1);
    // The gold is in the record already, 5 + 100 = 105, but the counter still shows the old amount
    // until the coins arrive.
    EXPECT_EQ(Screen()->playerGoldUI->textGold->text, "5") << "the counter waits for the coins";
    world.Step(1.2);
    EXPECT_EQ(Screen()->playerGoldUI->textGold->text, "105") << "the coins landed on the shop's counter";

    world.Click(button->button.Get());
    EXPECT_EQ(rewards.size(), 0u) << "no second ad while cooling down";

    // The cool-down is 300 seconds; 61 of them gone leave 239, shown as 3:59. The step lets the
    // button read the clock again.
    clock += 61 * R::TICKS_PER_SECOND;
    world.Step(0.5);
    EXPECT_EQ(button->textTimeCooldown->text, "3:59");
    // Takes off all but half a second of the 239 left. The button must be ready then and not stand
    // at zero for the last moment.
    clock += 239 * R::TICKS_PER_SECOND - R::TICKS_PER_SECOND / 2;
    world.Step(0.5);
    EXPECT_EQ(button->stateSwitcherUI->currentState, ButtonAddGold::READY) << "under a second left";
    EXPECT_TRUE(button->button->interactable());
}

TEST_F(Shop, GoldCooldownSurvivesARestartAndAClockSetBackWaitsOneCooldownAtMost) {
    // 100 of the 300 seconds have passed before the game starts, so 200 remain, shown as 3:20.
    const std::int64_t started = clock - 100 * R::TICKS_PER_SECOND;
    Boot([started](PlayerSecret& p) { p.cooldownTime.shopAdsGold = started; });
    Open();
    ButtonAddGold* button = Screen()->btnAdsGold.Get();
    EXPECT_EQ(button->stateSwitcherUI->currentState, ButtonAddGold::COOLDOWN);
    EXPECT_EQ(button->textTimeCooldown->text, "3:20");

    UI()->HideScreen(Screen(), false);
    // A start time one day ahead, as is left behind when the clock is set back. Taken as it
    // stands, it would keep the button closed for a day and five minutes.
    const std::int64_t future = clock + 86400 * R::TICKS_PER_SECOND;
    P().cooldownTime.shopAdsGold = future;
    Open();
    EXPECT_EQ(button->textTimeCooldown->text, "5:00");
    EXPECT_EQ(P().cooldownTime.shopAdsGold, clock) << "the stamp is pulled back to now and kept";
    // One full cool-down counted from the corrected stamp leaves nothing to wait for.
    clock += 300 * R::TICKS_PER_SECOND;
    world.Step(0.6);
    EXPECT_EQ(button->stateSwitcherUI->currentState, ButtonAddGold::READY);
}

TEST_F(Shop, GameStartRenamesOldNamesAndRecordsItemsBoughtBeforeTheirLevel) {
    Boot([](PlayerSecret& p) {
        p.CheatSetLevel(5);
        // Mixes old names, "a" and "c", with an unknown name and one already in the new form. The
        // old ones become "1" and "3", while "x" is kept as it is, so an unknown entry is not
        // lost.
        p.shopBG.unlock = {"a", "c", "x", "7"};
        p.shopBG.preUnlock = {"b"};
    });
    // The start-up ran before the first level, so the record is already upgraded.
    EXPECT_EQ(std::vector<std::string>(P().shopBG.unlock.begin(), P().shopBG.unlock.begin() + 3),
              (std::vector<std::string>{"1", "3", "x"}));
    // "2" comes from the old name "b" already in this list. At level 5 the other two are added,
    // since their levels, 10 and 30, are still ahead of the player.
    EXPECT_EQ(P().shopBG.preUnlock, (std::vector<std::string>{"2", "3", "7"}))
        << "items 3 (level 10, stored as \"c\") and 7 (level 30) were owned before their levels, lowest first";
}

TEST_F(Shop, TabsSwitchAndBackClosesTheShopOnThePuzzleBackground) {
    Boot();
    Open();
    world.Click(Screen()->btnTheme.Get());
    EXPECT_EQ(Screen()->tabSwitcher->currentState, ScreenShop::TAB_THEME);
    // Switching the tab turns the whole list inactive, so its cards are not merely covered.
    EXPECT_FALSE(Screen()->backgroundScroll->sceneObject().activeInHierarchy());
    world.Click(Screen()->btnLocation.Get());
    EXPECT_EQ(Screen()->tabSwitcher->currentState, ScreenShop::TAB_LOCATION);
    EXPECT_TRUE(Screen()->backgroundScroll->sceneObject().activeInHierarchy());

    // While the shop is open the shop's own picture is displayed; closing it must bring back the
    // puzzle's, whatever tab was used before.
    EXPECT_EQ(Background()->displayed(), Background()->GetState(BackgroundGroup::SHOP)->texture);
    world.Click(Screen()->btnBack.Get());
    world.Step(0.5);
    EXPECT_FALSE(Screen()->IsShow);
    EXPECT_EQ(Background()->displayed(), Background()->GetState(BackgroundGroup::WSP)->texture);
}

// ---------------------------------------------------------------- looks and companions

namespace {

/// The card of a look or companion, tapped on its own tab.
void ClickKind(TestWorld& world, const std::string& type, const std::string& name) {
    // Only looks and companions belong here: any type other than THEME goes to the companion tab.
    // It does no paging either, so backgrounds go through ClickItem.
    ScreenShop* shop = Pool::Get<UIGroup>()->ScreenShop();
    world.Click(type == ShopItemScrollData::THEME ? shop->btnTheme.Get() : shop->btnCompanion.Get());
    auto item = shop->FindItem(type, name);
    ASSERT_TRUE(item && item->view) << name;
    world.Click(item->view->button.Get());
}

/// The texture names the board's balls and tubes show right now.
std::vector<std::string> BoardPictureNames() {
    std::vector<std::string> names;
    auto* board = Pool::Get<WSP::WaterSortPuzzle>();
    // Renderers without a texture or under an inactive object are left out, so a leftover hidden
    // picture cannot pass for one the player sees.
    for (auto* r : board->sceneObject().GetComponentsInChildren<engine::SpriteRenderer>())
        if (r->sprite && r->sprite->texture && r->sceneObject().activeInHierarchy()) names.push_back(r->sprite->texture->name);
    return names;
}

bool AnyContains(const std::vector<std::string>& names, const std::string& part) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

} // namespace

TEST_F(Shop, EveryLookAndCompanionHasACardInItsTabWithItsPicture) {
    Boot();
    Open();
    ASSERT_GE(Screen()->themeItems.size(), 4u);
    ASSERT_GE(Screen()->companionItems.size(), 3u);
    for (const auto* kind : {&Screen()->themeItems, &Screen()->companionItems})
        for (const auto& item : *kind) {
            SCOPED_TRACE(item->name);
            ASSERT_TRUE(item->view);
            EXPECT_TRUE(item->icon) << "drawn in code";
            EXPECT_NE(item->view->state(), R::LOCK) << "no empty slot";
        }
    // The first of each is free and worn by a new player.
    EXPECT_EQ(Screen()->FindItem(ShopItemScrollData::THEME, "glass")->view->state(), R::SELECT);
    EXPECT_EQ(Screen()->FindItem(ShopItemScrollData::COMPANION, "cat")->view->state(), R::SELECT);
    // In all three tabs the number of slots must fit the number of items; a spare slot would show
    // as LOCK.
    for (auto* list : {Screen()->backgroundScroll.Get(), Screen()->themeScroll.Get(), Screen()->companionScroll.Get()})
        for (ShopItemScroll* view : list->AllViews()) EXPECT_NE(view->state(), R::LOCK) << view->sceneObject().name;
}

TEST_F(Shop, ALookIsPaidOnceInGoldAndGoesOnTheBoardAtOnceAndAfterARestart) {
    Boot([](PlayerSecret& p) {
        // The flask costs 500, so exactly 20 must be left, too little to pay for it a second time.
        p.gold = 520;
        p.CheatSetLevel(12); // a ball-sort level, not the first bonus level
    });
    world.Step(1.5); // the level is dealt
    Open();
    ASSERT_EQ(Screen()->FindItem(ShopItemScrollData::THEME, "flask")->goldUnlock, 500);
    // Taken before the purchase, so that finding the flask later can only come from buying it.
    EXPECT_FALSE(AnyContains(BoardPictureNames(), "flask"));
    ScreenConfirm* confirm = UI()->ScreenConfirm();
    ClickKind(world, ShopItemScrollData::THEME, "flask");
    ASSERT_TRUE(confirm->IsShow);
    EXPECT_NE(confirm->textContent->text.find("look"), std::string::npos) << confirm->textContent->text;
    world.Click(confirm->btnYes.Get());
    world.Step(0.5);
    EXPECT_EQ(P().gold, 20);
    EXPECT_EQ(P().shopTheme.select, std::string("flask"));
    EXPECT_NE(std::find(P().shopTheme.unlock.begin(), P().shopTheme.unlock.end(), "flask"), P().shopTheme.unlock.end());
    // Looks and backgrounds keep separate records with the same fields, so a mix-up would show
    // here.
    EXPECT_FALSE(P().shopBG.select == std::string("flask")) << "the backgrounds' record is not touched";
    const auto names = BoardPictureNames();
    EXPECT_TRUE(AnyContains(names, "tube-flask")) << "the tubes";
    EXPECT_TRUE(AnyContains(names, "ball-flask")) << "the balls";

    // Back to the glass and to the flask again: owned, so no price and no question.
    ClickKind(world, ShopItemScrollData::THEME, "glass");
    // Checked straight after the tap with no extra step: the board has to change its pictures at
    // once.
    EXPECT_FALSE(AnyContains(BoardPictureNames(), "flask"));
    ClickKind(world, ShopItemScrollData::THEME, "flask");
    EXPECT_FALSE(confirm->IsShow);
    EXPECT_EQ(P().gold, 20) << "paid once";
    EXPECT_TRUE(AnyContains(BoardPictureNames(), "ball-flask"));

    // A new level, and a fresh game scene over the same record, wear it too.
    const PlayerSecret saved = P();
    // The record was copied by value beforehand, because Boot clears the pool it came from. The
    // new scene has to dress the board from that record alone, with no click in the shop.
    Boot([&saved](PlayerSecret& p) { p = saved; });
    world.Step(1.5);
    EXPECT_TRUE(AnyContains(BoardPictureNames(), "tube-flask"));
    EXPECT_TRUE(AnyContains(BoardPictureNames(), "ball-flask"));
}

TEST_F(Shop, LooksAndCompanionsFollowTheLevelAndAdRules) {
    Boot([](PlayerSecret& p) {
        // One level short of the crate's 15. The large amount of gold shows that neither levels
        // nor ads are settled with it.
        p.CheatSetLevel(14);
        p.gold = 5000;
    });
    Open();
    const std::string T = ShopItemScrollData::THEME, C = ShopItemScrollData::COMPANION;
    auto state = [&](const std::string& type, const std::string& name) {
        auto item = Screen()->FindItem(type, name);
        return item && item->view ? item->view->state() : std::string("no view");
    };
    // Below its level the crate only says so; a level companion the same.
    EXPECT_EQ(state(T, "crate"), R::LEVEL_LOCK);
    ClickKind(world, T, "crate");
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(state(C, "robot"), R::LEVEL_LOCK);
    // Four ads open the neon, each counted in the looks' record only.
    ASSERT_EQ(Screen()->FindItem(T, "neon")->adsUnlock, 4);
    // Each round needs its own click and reward, and the state is read before the click, so the
    // fourth ad still finds the look locked.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state(T, "neon"), R::ADS_LOCK) << i;
        ClickKind(world, T, "neon");
        Deliver();
    }
    // The counts are kept by name within each kind's record, so the same name asked of the
    // backgrounds gives 0.
    EXPECT_EQ(P().shopTheme.GetAdsCount("neon"), 4);
    EXPECT_EQ(P().shopBG.GetAdsCount("neon"), 0);
    EXPECT_EQ(state(T, "neon"), R::SELECT);
    EXPECT_EQ(P().shopTheme.select, std::string("neon"));
    EXPECT_EQ(Count("RewardAdsBGUnlock"), 0) << "the backgrounds' event is theirs alone";
    EXPECT_EQ(P().gold, 5000);

    // From its level the crate costs three ads, as a background does.
    UI()->HideScreen(Screen(), false);
    P().CheatSetLevel(15);
    Open();
    EXPECT_EQ(state(T, "crate"), R::ADS_LOCK);
    EXPECT_EQ(Screen()->FindItem(T, "crate")->adsUnlock, R::LEVEL_ITEM_ADS);
}

TEST_F(Shop, TheChosenCompanionSitsOnTheButtonAsleepOrAwakeAndIdles) {
    Boot([](PlayerSecret& p) {
        // Exactly the owl's price, so the purchase must leave 0.
        p.gold = 400;
        p.CheatSetLevel(12);
    });
    Pool::Get<Game>()->isHaveCompanion = true;
    world.Step(1.5);
    ScreenInGame* inGame = UI()->ScreenInGame();
    ASSERT_TRUE(inGame->companionIdle);
    Open();
    ClickKind(world, ShopItemScrollData::COMPANION, "owl");
    world.Click(UI()->ScreenConfirm()->btnYes.Get());
    world.Step(0.5);
    EXPECT_EQ(P().gold, 0);
    EXPECT_EQ(P().shopCompanion.select, std::string("owl"));
    EXPECT_EQ(inGame->companionIdle->companion(), "owl");

    UI()->HideScreen(Screen(), false);
    for (bool awake : {false, true}) {
        SCOPED_TRACE(awake ? "awake" : "asleep");
        P().gameMode = std::string("NORMAL");
        P().bossMode.level = 2;
        // The player is at level 12: an unlock level of 12 has been reached and wakes the
        // companion, while 15 is still ahead and leaves it asleep.
        P().bossMode.levelUnlock = awake ? 12 : 15;
        // The companion's state is worked out again by this call, so it has to follow the changes
        // to the record.
        inGame->SetCompanionState();
        CompanionIdle* idle = inGame->companionIdle.Get();
        EXPECT_EQ(idle->awake(), awake);
        auto* portrait = idle->portrait.Get();
        ASSERT_TRUE(portrait->sprite);
        EXPECT_NE(portrait->sprite->name.find("companion-owl"), std::string::npos) << portrait->sprite->name;
        // It moves while idle: its scale changes over a second, and an awake one blinks.
        std::set<float> scales;
        bool blinked = false;
        // Looks at every one of 240 frames, since a blink is short and could fall between wider
        // samples.
        for (int i = 0; i < 4 * 60; ++i) {
            world.StepFrames(1);
            scales.insert(portrait->sceneObject().transform().localScale.y);
            blinked |= idle->blinking();
        }
        // More than ten different heights rule out both a still picture and one that merely flips
        // between two poses.
        EXPECT_GT(scales.size(), 10u);
        // Works both ways: awake it must blink at least once, asleep not in a single frame.
        EXPECT_EQ(blinked, awake);
    }
}

TEST_F(Shop, CardPicturesAreReadOnOpeningAndLetGoOnceTheShopHasSlidAway) {
    Boot();
    Open();
    const auto& items = Screen()->backgroundItems;
    ASSERT_FALSE(items.empty());
    const std::string name = items.front()->name;
    ASSERT_NE(Item(name)->icon, nullptr) << "the card's picture is read when the shop opens";
    ASSERT_NE(View(name), nullptr);
    // A weak pointer does not keep the picture alive, so its expiry proves that item, card and
    // sprite have all let go.
    std::weak_ptr<engine::Texture> icon = Item(name)->icon;
    EXPECT_EQ(View(name)->imageItem->sprite->texture, icon.lock());

    world.Click(Screen()->btnBack.Get());
    // Read right after the tap on back, before the slide has been stepped through. Letting go this
    // early would leave the cards blank in view of the player.
    EXPECT_FALSE(icon.expired()) << "still drawn while the shop slides away";
    world.Step(0.5);
    EXPECT_TRUE(icon.expired()) << "nothing holds the card's picture once the shop is gone";

    Open();
    ASSERT_NE(Item(name)->icon, nullptr);
    // Compared with the item's present icon, because the texture from the first opening is gone
    // and a new one has been read.
    EXPECT_EQ(View(name)->imageItem->sprite->texture, Item(name)->icon) << "the card shows its picture again";
}

TEST_F(Shop, ACardsPictureIsKeptAtTheSizeTheCardShowsItButNeverBelow) {
    Boot();
    // The screen size is static and shared with other tests, so it is put back at the end.
    const int keepW = engine::Screen::width, keepH = engine::Screen::height;
    // The shipped pictures are 324x576; a card at full size shows them about 1:1.
    for (auto [w, h, halved] : {std::tuple{1080, 1920, false}, std::tuple{540, 960, true}, std::tuple{270, 480, true}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::width = w;
        engine::Screen::height = h;
        Open();
        const auto item = Screen()->backgroundItems.front();
        ASSERT_NE(item->icon, nullptr);
        ShopItemScroll* view = View(item->name);
        ASSERT_NE(view, nullptr);
        const engine::Sprite& shown = *view->imageItem->sprite;
        const engine::Canvas* canvas = nullptr;
        // Climbs to the nearest canvas above the card. The card's size is in canvas units, and
        // only that canvas's scale turns it into screen pixels to compare with the picture.
        for (engine::SceneObject* o = &view->sceneObject(); o && !canvas; o = o->parent()) canvas = o->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const engine::Vector2 frame = view->imageItem->GetComponent<engine::RectTransform>()->size() * canvas->scaleFactor();
        // Half a pixel of slack allows for rounding in the scaled size.
        EXPECT_GE(shown.rect.width + 0.5f, frame.x) << "never fewer pixels than the card draws";
        EXPECT_GE(shown.rect.height + 0.5f, frame.y);
        EXPECT_EQ(item->icon->width() < 324, halved);
        // A picture at least twice as wide as the card could be halved once more and still cover
        // it. At a width of 270 the card is about 81 pixels wide, so a single halving from 324 to
        // 162 is about where another becomes possible.
        if (halved) EXPECT_LT(shown.rect.width, 2 * frame.x) << "halved as far as it still covers the card";
        // Closing the shop between sizes lets the pictures go, so the next opening reads them
        // again for the new screen.
        world.Click(Screen()->btnBack.Get());
        world.Step(0.5);
    }
    engine::Screen::width = keepW;
    engine::Screen::height = keepH;
}
