// The result screens over the real game scene: what the win screen pays and
// when, its reward bar and the reward screen it opens, the interstitial step
// with its watchdog, the guards that make every pay path run once, and the
// lose screen's retry.
#include "support/GameSceneTest.h"

#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/IEventListener.h"
#include "core/Pool.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/GameConfig.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinGroup.h"
#include "game/ComboCounter.h"
#include "game/GamePlayGroup.h"
#include "game/ResumeChecker.h"
#include "game/flow/GameController.h"
#include "scenes/GameScenes.h"
#include "sdk/SdkSettings.h"
#include "sdk/Vendors.h"
#include "services/IAdsService.h"
#include "services/ServicesController.h"
#include "ui/ads/AdsController.h"
#include "ui/ProgressBarUI.h"
#include "ui/ScreenInGame.h"
#include "ui/RewardAds.h"
#include "ui/StateSwitcherUI.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

/// The shop as the reward bar sees it.
class FakeShop : public engine::Behaviour, public IRewardShop {
public:
    std::vector<LevelRewardItem> items;
    std::vector<std::string> selected;
    std::vector<LevelRewardItem> RewardBackgroundItems() const override { return items; }
    void SelectRewardBackground(const LevelRewardItem& item) override { selected.push_back(item.name); }
};

class Results : public GameSceneTest {
protected:
    std::vector<std::string> pushed;
    std::optional<Sdk::SdkSettings> network;

    void TearDown() override {
        GameSceneTest::TearDown();
        Sdk::SdkSettings::SetOverride(std::nullopt);
    }

    void Boot(int level = 12) {
        // No interstitial unless a test asks for the network: one would cover the screens.
        if (!network) {
            network = Sdk::SdkSettings();
            network->ads.fillRate = 0;
        }
        Sdk::SdkSettings::SetOverride(*network);
        LoadGameScene("ResultsTest", level, 0, [](engine::SceneObject* root) {
            engine::SceneObject::Create("AdsController", &root->transform())->AddComponent<AdsController>();
        });
        world.StepFrames(5);
        ASSERT_NE(Win(), nullptr);
        Services()->onPushEvent = [this](const std::string& name) { pushed.push_back(name); };
        Pool::Get<Kelvo::Game>()->timeDelayFullAds = 0;
        // The bar's candidates are each test's own: no features unless it adds them.
        Pool::Get<GamePlayGroup>()->featureRewardItems.clear();
        s_Probe->heard.clear(); // the first level's own new game
        s_Probe->senders.clear();
    }

    static UIGroup* UI() { return Pool::Get<UIGroup>(); }
    static ScreenLevelWin* Win() { return UI() ? UI()->ScreenLevelWin() : nullptr; }
    static ScreenRewardUnlock* Reward() { return UI()->ScreenRewardUnlock(); }
    static ScreenLevelLose* Lose() { return UI()->ScreenLevelLose(); }
    static ServicesController* Services() { return Controllers::Get<ServicesController>(); }
    static PlayerSecret& P() { return *Pool::Get<PlayerSecret>(); }
    static int NewGames() { return s_Probe->Count(EventList::GamePlay::NEW_GAME); }
    template <class T> static bool Shown(const engine::Ref<T>& c) { return c && c->sceneObject().activeInHierarchy(); }
    int Pushed(const std::string& name) const { return static_cast<int>(std::count(pushed.begin(), pushed.end(), name)); }

    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            world.StepFrames(1);
        }
        return done();
    }

    /// The level just won was `tracked` (the game has moved on to the next); the in-game
    /// combo stands at `combo`. Shown as the UI controller shows it.
    void ShowWin(const std::string& mode, int tracked, int combo = 0) {
        P().GetLevelModePlayInfo("NORMAL").levelTracking = tracked;
        P().GetLevelModePlayInfo("NORMAL").level = tracked + 1;
        for (ComboCounter* c : UI()->ScreenInGame()->sceneObject().GetComponentsInChildren<ComboCounter>(true))
            c->SetCount(combo);
        if (combo > 0 && !UI()->ScreenInGame()->sceneObject().GetComponentInChildren<ComboCounter>(true)) {
            auto* o = engine::SceneObject::Create("TestCombo", &UI()->ScreenInGame()->transform());
            o->AddComponent<engine::RectTransform>();
            o->AddComponent<ComboCounter>()->SetCount(combo);
        }
        Win()->gameMode = mode;
        Win()->numberGoldAdd = UIController::WIN_GOLD;
        UI()->ShowScreen(Win());
    }
    /// The reward screen has come and its show effect has ended.
    bool RewardScreenUp() {
        if (!StepUntil([&] { return Reward()->IsShow; })) return false;
        world.Step(0.5);
        return true;
    }
    /// Takes the plain gold and, once the next level is asked for, clears the screens
    /// (what comes next, a mode popup or the level, is the game flow's business).
    void PayAndMoveOn() {
        const int games = NewGames();
        world.Step(0.4); // a screen closed over it has faded out
        world.Click(Win()->btnNoThanks.Get());
        EXPECT_TRUE(StepUntil([&] { return NewGames() > games; }));
        UI()->HideAllScreens();
    }
    bool ButtonsShown() { return Shown(Win()->btnNoThanks) && Shown(Win()->btnRewardAdsGold); }
    FakeShop* InstallShop(std::vector<LevelRewardItem> items) {
        auto* shop = engine::SceneObject::Create("FakeShop")->AddComponent<FakeShop>();
        shop->items = std::move(items);
        Pool::Set<IRewardShop>(shop);
        return shop;
    }
    static LevelRewardItem Background(const std::string& name, int level) {
        LevelRewardItem item;
        item.name = name;
        item.levelUnlock = level;
        return item;
    }
};

} // namespace

TEST_F(Results, TheWinPaysTenOrTwentyOnBonusLevelsTheAdDoublesItAndTheComboBonusIsDoubledToo) {
    Boot();
    struct Case {
        std::string mode;
        int combo;
        bool ad;
        int paid;
    };
    const std::vector<Case> cases = {
        {"NORMAL", 0, false, 10}, {"NORMAL", 0, true, 20}, {"SPECIAL", 0, false, 20}, {"SPECIAL", 0, true, 40},
        {"BOSS", 0, true, 40},    {"NORMAL", 3, false, 20}, {"NORMAL", 3, true, 40},   {"NORMAL", 1, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " combo " + std::to_string(c.combo) + (c.ad ? " with the ad" : ""));
        rewards.clear();
        const int gold = P().gold, games = NewGames();
        ShowWin(c.mode, 1, c.combo);
        ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
        world.Step(2.5); // the combo's coins have landed
        if (c.ad) {
            world.Click(Win()->btnRewardAdsGold.Get());
            ASSERT_EQ(rewards.size(), 1u);
            rewards[0]();
        } else {
            world.Click(Win()->btnNoThanks.Get());
        }
        EXPECT_EQ(P().gold, gold + c.paid) << "credited before the coins fly";
        EXPECT_FALSE(ButtonsShown());
        EXPECT_EQ(NewGames(), games) << "the next level waits for the coins";
        ASSERT_TRUE(StepUntil([&] { return NewGames() == games + 1; }, 3));
        world.Step(0.5);
        EXPECT_EQ(NewGames(), games + 1);
    }
    EXPECT_EQ(Pushed("click_btn_no_thanks"), 4);
    EXPECT_EQ(Pushed("click_btn_gold_x2"), 4);
    EXPECT_EQ(Pushed("reward_ads_win_gold"), 4);
}

TEST_F(Results, NoThanksBeforeTheComboCoinsArrivePaysTheBonusOnceAndStillStartsTheNextLevel) {
    Boot();
    const int gold = P().gold;
    ShowWin("NORMAL", 1, 3);
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
    world.Click(Win()->btnNoThanks.Get()); // the combo's flight was due 0.5 s after the buttons
    EXPECT_EQ(P().gold, gold + 20);
    EXPECT_EQ(Win()->textGoldNormal->text, "20 <sprite name=coin>");
    EXPECT_TRUE(StepUntil([&] { return NewGames() == 1; }, 3)) << "no later flight cuts the payout off";
    world.Step(3);
    EXPECT_EQ(P().gold, gold + 20);
    EXPECT_EQ(NewGames(), 1);
}

TEST_F(Results, EachShowPaysOnceWhateverComesLate) {
    Boot();
    const int gold = P().gold;
    ShowWin("NORMAL", 1);
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
    // An ad asked for and never finished leaves both buttons: the player is not stuck.
    world.Click(Win()->btnRewardAdsGold.Get());
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(ButtonsShown());
    Win()->btnNoThanks->onClick.Invoke();
    Win()->btnNoThanks->onClick.Invoke(); // a double tap
    rewards[0]();                          // and the ad's reward, late
    EXPECT_EQ(P().gold, gold + 10);
    world.Step(3);
    EXPECT_EQ(P().gold, gold + 10);
    EXPECT_EQ(NewGames(), 1);
}

TEST_F(Results, HidingTheWinScreenCancelsItsDelayedSteps) {
    Boot();
    InstallShop({Background("Aurora", 5)});
    for (int tracked : {1, 4}) { // the interstitial step, then the reward screen
        SCOPED_TRACE(tracked);
        ShowWin("NORMAL", tracked);
        world.Step(0.5);
        UI()->HideAllScreens();
        world.Step(2);
        EXPECT_FALSE(ButtonsShown());
        EXPECT_FALSE(Reward()->IsShow);
        EXPECT_FALSE(Pool::Get<GamePlayGroup>()->resumeChecker->isCheckResume);
    }
    EXPECT_EQ(NewGames(), 0);
}

TEST_F(Results, TheBarStepsTowardTheFirstRewardAndOpensTheRewardScreenWhenItArrives) {
    Boot();
    InstallShop({Background("Aurora", 5), Background("Ocean", 10)});
    ShowWin("NORMAL", 3);
    EXPECT_EQ(Win()->progressBarText->text, "2/4");
    EXPECT_FLOAT_EQ(Win()->progressBarUI->progress(), 0.5f);
    world.Step(0.7);
    EXPECT_EQ(Win()->progressBarText->text, "3/4");
    EXPECT_FLOAT_EQ(Win()->progressBarUI->progress(), 0.75f);
    EXPECT_EQ(Win()->progressBarSwitcher->currentState, "CHEST-CLOSE");
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
    EXPECT_FALSE(Reward()->IsShow);
    PayAndMoveOn();

    ShowWin("NORMAL", 4);
    EXPECT_EQ(Win()->progressBarText->text, "3/4");
    world.Step(0.7);
    EXPECT_EQ(Win()->progressBarText->text, "4/4");
    EXPECT_EQ(Win()->progressBarSwitcher->currentState, "CHEST-OPEN");
    EXPECT_FALSE(ButtonsShown()) << "the reward comes first";
    world.Step(0.6);
    ASSERT_TRUE(Reward()->IsShow);
    EXPECT_EQ(Reward()->rewardShopItem.name, "Aurora");
    EXPECT_TRUE(Shown(Reward()->btnUse));
    EXPECT_TRUE(Shown(Reward()->btnSkip));
    EXPECT_FALSE(Shown(Reward()->btnClaimGold));
    world.Click(Reward()->btnSkip.Get());
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); })) << "skipping goes on to the gold";
    EXPECT_TRUE(P().shopBG.unlock.empty() || std::find(P().shopBG.unlock.begin(), P().shopBG.unlock.end(), "Aurora") ==
                                                  P().shopBG.unlock.end());
}

TEST_F(Results, TheRewardScreenGivesItsRewardOnceAndAFeatureRewardOnlyMovesOn) {
    Boot();
    FakeShop* shop = InstallShop({Background("Aurora", 5)});
    auto owned = [] {
        const auto& u = P().shopBG.unlock;
        return std::find(u.begin(), u.end(), "Aurora") != u.end();
    };

    // Skipped, then the ad's reward comes late: nothing is given.
    ShowWin("NORMAL", 4);
    ASSERT_TRUE(RewardScreenUp());
    world.Click(Reward()->btnUse.Get());
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(Shown(Reward()->btnUse)) << "asking for the ad does not take the button away";
    world.Click(Reward()->btnSkip.Get());
    rewards[0]();
    EXPECT_FALSE(owned());
    EXPECT_TRUE(shop->selected.empty());
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
    PayAndMoveOn();

    // Used: unlocked, selected, and the win goes on.
    rewards.clear();
    ShowWin("NORMAL", 4);
    ASSERT_TRUE(RewardScreenUp());
    world.Click(Reward()->btnUse.Get());
    ASSERT_EQ(rewards.size(), 1u);
    rewards[0]();
    EXPECT_TRUE(owned());
    EXPECT_EQ(shop->selected, std::vector<std::string>{"Aurora"});
    EXPECT_EQ(Pushed("reward_ads_win_popup_use"), 1);
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
    PayAndMoveOn();

    // A feature reward: no ad, no background touched, only a way on.
    Pool::Get<GamePlayGroup>()->featureRewardItems = {{"add-tube", 7}};
    P().shopBG.select = std::string("Ocean");
    const auto unlockBefore = P().shopBG.unlock;
    ShowWin("NORMAL", 6);
    ASSERT_TRUE(RewardScreenUp());
    EXPECT_EQ(Reward()->rewardShopItem.name, "add-tube");
    EXPECT_TRUE(Shown(Reward()->btnContinue));
    EXPECT_FALSE(Shown(Reward()->btnUse));
    EXPECT_FALSE(Shown(Reward()->btnClaimGold));
    world.Click(Reward()->btnContinue.Get());
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
    EXPECT_EQ(P().shopBG.select, std::string("Ocean"));
    EXPECT_EQ(P().shopBG.unlock, unlockBefore);
    EXPECT_EQ(Pushed("click_btn_win_popup_no_use"), 1) << "only the skip declined a reward";
}

TEST_F(Results, TheGoldRewardPaysItsBonusForAnAdAndThenTheWinGoesOn) {
    Boot();
    InstallShop({Background("Aurora", 5)});
    // Ten levels past the last reward.
    ShowWin("NORMAL", 14);
    ASSERT_TRUE(RewardScreenUp());
    EXPECT_EQ(Reward()->rewardShopItem.itemType, "GOLD");
    EXPECT_TRUE(Shown(Reward()->btnClaimGold));
    EXPECT_TRUE(Shown(Reward()->btnSkip));
    const int gold = P().gold;
    world.Click(Reward()->btnClaimGold.Get());
    ASSERT_EQ(rewards.size(), 1u);
    rewards[0]();
    rewards[0]();
    EXPECT_EQ(P().gold, gold + 150);
    EXPECT_FALSE(ButtonsShown()) << "the coins fly first";
    ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
    EXPECT_EQ(P().gold, gold + 150);
}

TEST_F(Results, TheRewardScreenComesOnceTheBarIsFullAndShowsAloneUntilItHandsBackToTheWin) {
    Boot();
    // Whether a text is on the picture a player sees (the screen drawn as it stands).
    auto drawn = [this](const std::string& words) {
        world.app().BuildFrame(1080, 1920);
        for (const engine::DrawItem& item : world.app().lastDrawList())
            if (item.kind == engine::DrawItem::Text && item.text.text == words && item.text.color.a > 0.05f) return true;
        return false;
    };
    struct Case {
        const char* reward;
        std::function<void()> setUp;
        int tracked;
        std::function<void()> moveOn;
    };
    const std::vector<Case> cases = {
        {"a feature", [] { Pool::Get<GamePlayGroup>()->featureRewardItems = {{"add-tube", 4}}; }, 3,
         [this] { world.Click(Reward()->btnContinue.Get()); }},
        {"a background, skipped", [this] { InstallShop({Background("Aurora", 5)}); }, 4,
         [this] { world.Click(Reward()->btnSkip.Get()); }},
        {"gold, claimed", [this] { InstallShop({Background("Aurora", 5)}); }, 14,
         [this] {
             world.Click(Reward()->btnClaimGold.Get());
             ASSERT_EQ(rewards.size(), 1u);
             rewards[0]();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        rewards.clear();
        c.setUp();
        ShowWin("NORMAL", c.tracked);
        ASSERT_TRUE(StepUntil([&] { return Reward()->IsShow; }));
        EXPECT_FLOAT_EQ(Win()->progressBarUI->progress(), 1.f) << "the bar is full when the reward comes";
        EXPECT_EQ(Win()->progressBarText->text.substr(0, Win()->progressBarText->text.find('/')),
                  Win()->progressBarText->text.substr(Win()->progressBarText->text.find('/') + 1));
        EXPECT_EQ(Win()->progressBarSwitcher->currentState, "CHEST-OPEN");
        world.Step(0.5);
        EXPECT_TRUE(drawn("New Reward!"));
        EXPECT_FALSE(drawn("Level Complete")) << "the win panel is not seen around the reward";
        EXPECT_TRUE(Win()->IsShow) << "the win waits behind it";

        c.moveOn();
        if (HasFatalFailure()) return;
        world.Step(0.4);
        EXPECT_FALSE(Reward()->IsShow);
        EXPECT_TRUE(drawn("Level Complete")) << "the win panel is back, before its buttons";
        ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }, 6));
        PayAndMoveOn();
        Pool::Set<IRewardShop>(nullptr);
        Pool::Get<GamePlayGroup>()->featureRewardItems.clear();
    }
}

TEST_F(Results, AFeatureRewardShowsItsOwnPicture) {
    Boot();
    auto feature = [](const std::string& name) {
        LevelRewardItem item;
        item.name = name;
        item.itemType = LevelRewardItem::FEATURE;
        item.levelUnlock = 4;
        return item;
    };
    std::vector<const engine::Sprite*> pictures;
    for (const char* name : {"add-tube", "gift-box"}) {
        SCOPED_TRACE(name);
        Reward()->SetReward(feature(name));
        ASSERT_TRUE(Reward()->imageFeature);
        EXPECT_TRUE(Reward()->imageFeature->sceneObject().activeSelf());
        ASSERT_NE(Reward()->imageFeature->sprite, nullptr);
        EXPECT_FALSE(Reward()->featureFallback->activeSelf()) << "no stand-in star";
        pictures.push_back(Reward()->imageFeature->sprite.get());
    }
    EXPECT_NE(pictures[0], pictures[1]) << "each feature has a picture of its own";
    Reward()->SetReward(feature("something-new"));
    EXPECT_FALSE(Reward()->imageFeature->sceneObject().activeSelf());
    EXPECT_TRUE(Reward()->featureFallback->activeSelf()) << "a feature without a picture gets the star";
}

TEST_F(Results, TheWinPanelHoldsItsShopItsButtonsPlacesAndTheComboCoinsOnEveryPhoneShape) {
    Boot();
    auto rectOf = [](engine::SceneObject& o) { return o.GetComponent<engine::RectTransform>()->worldRect(); };
    auto inside = [](engine::Rect inner, engine::Rect outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    };
    auto overlap = [](engine::Rect a, engine::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    engine::SceneObject* panel = nullptr;
    for (auto& child : Win()->sceneObject().children())
        if (child->name == "MainPanel") panel = child.get();
    ASSERT_NE(panel, nullptr);
    ScreenInGame* inGame = UI()->ScreenInGame();
    const int keepW = engine::Screen::width, keepH = engine::Screen::height;
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::width = w;
        engine::Screen::height = h;
        ShowWin("NORMAL", 1, 4);
        world.StepFrames(2);
        engine::Canvas::ForceLayout();
        const engine::Rect shop = rectOf(Win()->btnShop->sceneObject());
        EXPECT_TRUE(inside(shop, rectOf(*panel))) << "the shop is on the panel";
        for (engine::Button* hud : {inGame->btnRestart.Get(), inGame->btnSetting.Get()})
            EXPECT_FALSE(overlap(shop, rectOf(hud->sceneObject()))) << "the shop covers " << hud->sceneObject().name;

        // Before the buttons come, their places are held on the panel.
        ASSERT_FALSE(ButtonsShown());
        for (engine::Button* b : {Win()->btnRewardAdsGold.Get(), Win()->btnNoThanks.Get()}) {
            const engine::Rect place = b->GetComponent<engine::RectTransform>()->ComputeRect(
                b->GetComponent<engine::RectTransform>()->parentRect()->worldRect());
            EXPECT_FALSE(overlap(shop, place)) << "the shop covers " << b->sceneObject().name;
            bool held = false;
            for (auto& slot : Win()->buttonSlots)
                held = held || (slot && slot->activeInHierarchy() && inside(place, rectOf(*slot)));
            EXPECT_TRUE(held) << b->sceneObject().name << "'s place is not empty";
        }

        // The combo's coins burst and fly on the panel, from the pill to the win's gold.
        ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
        int seen = 0;
        for (int f = 0; f < 150; ++f) {
            world.StepFrames(1);
            engine::Canvas::ForceLayout();
            const engine::Rect on = rectOf(*panel);
            for (engine::SceneObject* coin : Pool::Get<EffectCoinGroup>()->ListCoin()) {
                if (!coin->activeSelf()) continue;
                ++seen;
                auto* rt = coin->GetComponent<engine::RectTransform>();
                const engine::Vector2 at = rt->pivotPosition(), size = rt->sizeDelta;
                const engine::Rect box{at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
                if (!inside(box, on)) {
                    ADD_FAILURE() << "a coin at (" << at.x << ", " << at.y << ") is off the panel";
                    f = 150;
                    break;
                }
            }
        }
        EXPECT_GT(seen, 0) << "the combo's coins flew";
        PayAndMoveOn();
    }
    engine::Screen::width = keepW;
    engine::Screen::height = keepH;
}

TEST_F(Results, NoInterstitialAfterTheFirstTwoLevelsAndTheGameHoldsStillWhileOneShows) {
    network = Sdk::SdkSettings();
    network->ads.fillRate = 1;
    network->ads.loadLatencySeconds = 0.2;
    network->ads.interstitialSeconds = 1;
    network->ads.headlessOutcome = "stay";
    Boot();
    auto& max = Services()->Vendors().max;
    auto interReady = [&] { return Services()->Ads() && Services()->Ads()->IsLoaded(AdsEnum::INTERSTITIAL); };
    ASSERT_TRUE(StepUntil(interReady, 20));
    for (int tracked : {1, 2}) {
        ShowWin("NORMAL", tracked);
        ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
        EXPECT_FALSE(max.IsShowingFullscreenAd()) << "level " << tracked;
        PayAndMoveOn();
    }
    EXPECT_EQ(Pushed("sfa_position"), 0);

    // From the third level on an interstitial comes first; the game waits under it.
    ShowWin("NORMAL", 3, 3);
    ASSERT_TRUE(StepUntil([&] { return max.IsShowingFullscreenAd(); }));
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f) << "paused under the ad";
    EXPECT_FALSE(ButtonsShown());
    // The ad never reports back: the watchdog brings the buttons after a second.
    world.Step(1.1);
    EXPECT_TRUE(ButtonsShown());
    // Its close comes later, once the combo's coins are in the air: they fly once.
    int bursts = 0;
    bool flying = false;
    auto coinsUp = [] {
        for (auto* c : Pool::Get<EffectCoinGroup>()->ListCoin())
            if (c->activeSelf()) return true;
        return false;
    };
    for (int f = 0; f < 240; ++f) {
        if (f == 50) max.CloseFullscreenAd(true);
        world.StepFrames(1);
        const bool up = coinsUp();
        bursts += up && !flying;
        flying = up;
    }
    EXPECT_EQ(bursts, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f) << "running again once the ad is gone";
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(Pushed("sfa_position"), 1);
    EXPECT_EQ(NewGames(), 2) << "the third win is not paid yet";
}

TEST_F(Results, RetryAsksForTheEndOfLevelAdOncePerShow) {
    Boot();
    for (int show = 1; show <= 2; ++show) {
        UI()->ShowScreen(Lose());
        world.Step(0.5);
        ASSERT_TRUE(Shown(Lose()->btnRetry));
        world.Click(Lose()->btnRetry.Get());
        EXPECT_FALSE(Shown(Lose()->btnRetry)) << "hidden as it is pressed";
        Lose()->btnRetry->onClick.Invoke();
        EXPECT_EQ(s_Probe->Count(EventList::GamePlay::END_LEVEL_ADS), show);
        const auto asked = std::find(s_Probe->heard.rbegin(), s_Probe->heard.rend(), EventList::GamePlay::END_LEVEL_ADS);
        ASSERT_NE(asked, s_Probe->heard.rend());
        EXPECT_EQ(s_Probe->senders[s_Probe->heard.rend() - asked - 1], "lose_retry");
        EXPECT_EQ(Pushed("click_btn_retry"), show);
        UI()->HideAllScreens();
    }
}

// ---- leaving the game on the win flow

namespace {

class WinThenQuit : public Results {
protected:
    enum class Quit { Signal, WindowClosed };

    /// Ends the run as SIGTERM or a closed window does; the quit notices run in the next frame.
    void QuitNow(Quit how) {
        if (how == Quit::Signal) std::raise(SIGTERM);
        else world.app().RequestQuit();
        world.StepFrames(1);
        ASSERT_TRUE(world.app().isQuitting());
    }
    /// The game started again on the same folder, from what it stored.
    void StartAgain() {
        world.Restart();
        network.reset();
        Boot(0);
    }
    /// The board's own report of the win, with the in-game combo standing at `combo`.
    void WinLevel(int combo = 0) {
        for (ComboCounter* c : UI()->ScreenInGame()->sceneObject().GetComponentsInChildren<ComboCounter>(true))
            c->SetCount(combo);
        EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    }
};

} // namespace

TEST_F(WinThenQuit, QuittingAnywhereOnTheWinFlowKeepsTheWinsGoldAndPaysNothingTwice) {
    enum class Extra { None, Reward, Interstitial };
    struct Case {
        const char* where;
        Extra extra;
        int combo;
        std::function<void()> reach;
        int paid;
    };
    auto buttons = [this] { ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); })); };
    const std::vector<Case> cases = {
        {"before the win screen comes", Extra::None, 0, [this] { world.Step(0.2); }, 10},
        {"while the bar fills", Extra::None, 0, [this] { world.Step(0.8); }, 10},
        {"on the reward screen", Extra::Reward, 0, [this] { ASSERT_TRUE(RewardScreenUp()); }, 10},
        {"under the interstitial", Extra::Interstitial, 0,
         [this] {
             ASSERT_TRUE(StepUntil([] { return Services()->Vendors().max.IsShowingFullscreenAd(); }));
             world.StepFrames(2);
         },
         10},
        {"at the buttons, the combo's coins not landed", Extra::None, 3, buttons, 20},
        {"with the doubling ad asked for and not watched", Extra::None, 0,
         [&, this] {
             buttons();
             world.Click(Win()->btnRewardAdsGold.Get());
             ASSERT_EQ(rewards.size(), 1u);
         },
         10},
        {"while the coins of Continue fly", Extra::None, 0,
         [&, this] {
             buttons();
             world.Click(Win()->btnNoThanks.Get());
             world.Step(0.2);
             ASSERT_EQ(NewGames(), 0);
         },
         10},
        {"while the doubled coins fly", Extra::None, 0,
         [&, this] {
             buttons();
             world.Click(Win()->btnRewardAdsGold.Get());
             ASSERT_EQ(rewards.size(), 1u);
             rewards[0]();
             world.Step(0.2);
             ASSERT_EQ(NewGames(), 0);
         },
         20},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Quit how = n++ % 2 ? Quit::WindowClosed : Quit::Signal;
        SCOPED_TRACE(std::string(c.where) + (how == Quit::Signal ? ", SIGTERM" : ", window closed"));
        world.Restart();
        rewards.clear();
        network.reset();
        if (c.extra == Extra::Interstitial) {
            network = Sdk::SdkSettings();
            network->ads.fillRate = 1;
            network->ads.loadLatencySeconds = 0.2;
            network->ads.interstitialSeconds = 30;
            network->ads.headlessOutcome = "stay";
        }
        Boot(8);
        // Level 9 opens a background: the bar reaches it on this win.
        if (c.extra == Extra::Reward) InstallShop({Background("Aurora", 9)});
        if (c.extra == Extra::Interstitial) {
            ASSERT_TRUE(StepUntil(
                [] { return Services()->Ads() && Services()->Ads()->IsLoaded(AdsEnum::INTERSTITIAL); }, 20));
        }
        const int gold = P().gold;
        WinLevel(c.combo);
        ASSERT_EQ(P().GetLevelModePlayInfo("NORMAL").level, 9) << "the win moves the level on at once";
        c.reach();
        if (HasFatalFailure()) return;
        QuitNow(how);
        if (HasFatalFailure()) return;

        StartAgain();
        EXPECT_EQ(P().GetLevelModePlayInfo("NORMAL").levelTracking, 9) << "level 9 is played";
        EXPECT_EQ(P().gold, gold + c.paid);
    }
}

TEST_F(WinThenQuit, APausePaysThePlainGoldOnceAndTheButtonsThenPayOnlyWhatIsLeft) {
    Boot();
    for (bool ad : {false, true}) {
        SCOPED_TRACE(ad ? "the doubling ad watched after it" : "Continue after it");
        rewards.clear();
        const int gold = P().gold, games = NewGames();
        ShowWin("NORMAL", 1, 3);
        world.Step(0.2);
        world.app().NotifyPause(true);
        world.StepFrames(1);
        EXPECT_EQ(P().gold, gold + 20) << "the plain gold and the combo's bonus, before the buttons";
        world.app().NotifyPause(false);
        world.StepFrames(1);
        world.app().NotifyPause(true); // a second trip away
        world.StepFrames(1);
        world.app().NotifyPause(false);
        ASSERT_TRUE(StepUntil([&] { return ButtonsShown(); }));
        world.Step(2.5); // the combo's coins land
        EXPECT_EQ(P().gold, gold + 20);
        EXPECT_EQ(Win()->textGoldNormal->text, "20 <sprite name=coin>");
        if (ad) {
            world.Click(Win()->btnRewardAdsGold.Get());
            ASSERT_EQ(rewards.size(), 1u);
            rewards[0]();
        } else {
            world.Click(Win()->btnNoThanks.Get());
        }
        EXPECT_EQ(P().gold, gold + (ad ? 40 : 20));
        ASSERT_TRUE(StepUntil([&] { return NewGames() == games + 1; }, 3)) << "and the next level comes";
        Win()->btnNoThanks->onClick.Invoke();
        if (ad) rewards[0]();
        world.Step(1);
        EXPECT_EQ(P().gold, gold + (ad ? 40 : 20));
        EXPECT_EQ(NewGames(), games + 1);
        UI()->HideAllScreens();
    }
}
