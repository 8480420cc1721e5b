// The popups between levels and the settings over the real game scene: the
// gift box's payouts and its one payment per showing, the bonus and special
// level popups with their one answer per showing, settings switches, restart,
// shop and the contact with support, the confirmation answers and the translation records.
#include "support/BrowserRecorder.h"
#include "support/GameSceneTest.h"
#include "support/LogCapture.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/EventRx.h"
#include "core/EventRxExtension.h"
#include "core/IEventListener.h"
#include "core/Pool.h"
#include "core/Product.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/GameConfig.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "game/GamePlayGroup.h"
#include "game/flow/GameController.h"
#include "scenes/GameScenes.h"
#include "sdk/Vendors.h"
#include "services/IConsentService.h"
#include "services/ServicesController.h"
#include "ssp/ScrewSortPuzzle.h"
#include "core/LocalizationWrapper.h"
#include "ui/ScreenLanguage.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <optional>
#include "ui/RewardAds.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"
#include "wsp/ListSpecialLevel.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Application.h"
#include "engine/core/Haptics.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

// Fixture for tests that play the real game scene. A test calls Boot, taps through world, then
// reads the outcome from the pooled records, the screens and the events kept by s_Probe. Ad
// rewards wait in rewards as callbacks, so a test chooses when, how often and whether an ad pays.
class Popups : public GameSceneTest {
protected:
    // Haptic patterns in the order they were played. Opening a popup may add to the list, so a
    // test clears it just before the tap it measures.
    std::vector<engine::HapticPattern> felt;

    void SetUp() override {
        GameSceneTest::SetUp();
        // The listener captures this fixture, which is why TearDown has to detach it again.
        engine::Haptics::SetListener([this](engine::HapticPattern p) { felt.push_back(p); });
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        // Detached after the base teardown, so a haptic played while the scene goes down still
        // finds a live vector, and before the fixture dies, so that the global listener keeps no
        // dangling pointer.
        engine::Haptics::SetListener(nullptr);
    }

    /// The game at a ball-sort level, with the switches and record the setup gives.
    void Boot(int level, const std::function<void(PlayerSecret&, Kelvo::Game&)>& setup = {}) {
        LoadGameScene("PopupsTest", level);
        // The setup runs after the load, when the pooled records exist, and before the first
        // stepped frames, so the scene starts up on the changed values.
        if (setup) setup(*Player(), *Pool::Get<Kelvo::Game>());
        world.StepFrames(5);
        ASSERT_NE(UI(), nullptr);
        ASSERT_TRUE(UI()->ScreenInGame()->IsShow);
    }
    static std::shared_ptr<PlayerSecret> Player() { return Pool::Get<PlayerSecret>(); }
    static UIGroup* UI() { return Pool::Get<UIGroup>(); }
    // Looks at the whole chain of parents: an active button under an inactive panel counts as not
    // shown. A null component also gives false.
    static bool Shown(const engine::Component* c) { return c && c->sceneObject().activeInHierarchy(); }
    // While an offer popup is up, neither puzzle may be active, so both are asked.
    static bool BoardsHidden() {
        return !Pool::Get<WSP::WaterSortPuzzle>()->IsActive() && !Pool::Get<SSP::ScrewSortPuzzle>()->IsActive();
    }
    /// The third bonus level is due from the next game on, offered by its popup.
    static void BossDue() {
        // Unlock level 10 lies below the level 12 the tests boot at, so the bonus level is due.
        // This is called after Boot, which leaves the first game a normal one and makes the
        // following NewGame bring the offer.
        Player()->bossMode.level = 3;
        Player()->bossMode.levelUnlock = 10;
        Kelvo::Game& g = *Pool::Get<Kelvo::Game>();
        g.isHaveBossLevel = g.isHaveBossLevelPopup = true;
    }
    /// The game flow's own next level, which offers a popup when one is due.
    void NewGame() {
        // The event goes through the game's own flow rather than showing a popup directly. The
        // half second after it lets the popup finish opening before a test taps it.
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
        world.Step(0.5);
    }
};

// ---------------------------------------------------------------- gift box

TEST_F(Popups, AGiftPaysTenOrTwentyForAnAdResetsTheBoxCountsItAndCloses) {
    // Here gold is the payout and not the total: starting from 100, the normal claim ends at 110
    // and the doubled one at 120.
    struct Case {
        const char* name;
        bool watchAd;
        int gold;
    };
    for (Case c : {Case{"normal", false, 10}, Case{"doubled", true, 20}}) {
        SCOPED_TRACE(c.name);
        // The list outlives a pass of the loop. Emptied here, it makes rewards[0] the ad of this
        // pass and lets the size check below expect exactly one.
        rewards.clear();
        Boot(12, [](PlayerSecret& p, Kelvo::Game& g) {
            p.gold = 100;
            // The pair is progress 3 and count 4: a full box after four gifts already taken. The
            // claim must turn it into progress 0 and count 5.
            p.giftBox = {3, 4};
            g.isHaveGiftBox = true;
        });
        ScreenInGame* inGame = UI()->ScreenInGame();
        world.Click(inGame->giftBox.Get());
        ScreenGiftBox* gift = UI()->ScreenGiftBox();
        ASSERT_TRUE(gift->IsShow);
        world.Step(0.5);
        EXPECT_EQ(gift->textGoldNormal->text, "<sprite name=coin> 10");
        EXPECT_EQ(gift->textPlayerGold->textGold->text, "100");
        ASSERT_TRUE(Shown(gift->btnClaimNormal.Get()) && Shown(gift->btnClaimX2.Get()));

        if (c.watchAd) {
            world.Click(gift->btnClaimX2.Get());
            // Tapping the button only asks for the ad and queues its callback. Gold stays at 100
            // until that callback is invoked below.
            ASSERT_EQ(rewards.size(), 1u);
            EXPECT_TRUE(Shown(gift->btnClaimNormal.Get())) << "nothing hides while the ad is out";
            EXPECT_EQ(Player()->gold, 100);
            // Stands for the ad being watched to its end. Only now does the label go from 10 to 20
            // and the record from 100 to 120.
            rewards[0]();
            EXPECT_EQ(gift->textGoldNormal->text, "<sprite name=coin> 20");
        } else {
            world.Click(gift->btnClaimNormal.Get());
        }
        // The record is paid at once, before any coin lands, so leaving the popup early cannot
        // lose the gold. The popup's own gold label is compared only after the flight.
        EXPECT_EQ(Player()->gold, 100 + c.gold);
        EXPECT_EQ(Player()->giftBox.progress, 0);
        EXPECT_EQ(Player()->giftBox.count, 5);
        EXPECT_FALSE(Shown(gift->btnClaimNormal.Get()));
        EXPECT_FALSE(Shown(gift->btnClaimX2.Get()));
        EXPECT_EQ(inGame->giftBoxText->text, "3") << "three tubes to go";
        EXPECT_TRUE(gift->IsShow) << "open while the coins fly";

        // Two seconds cover the coin flight and the closing that follows it. Focus has to be back
        // on the in-game screen by then.
        world.Step(2.0);
        EXPECT_FALSE(gift->IsShow) << "closed once the coins landed";
        EXPECT_EQ(gift->textPlayerGold->textGold->text, std::to_string(100 + c.gold));
        EXPECT_TRUE(UI()->ScreenInGame()->IsFocus);
    }
}

// Four gifts in a row are followed through one running total: 10 for a normal claim, 30 and 50
// after two doubled ones, 60 after a last normal one. The gift count goes up by one each time,
// from 0 to 4, however many taps or rewards arrive.
TEST_F(Popups, AGiftIsPaidOnceWhateverIsTappedAndWhenTheAdAnswersLate) {
    Boot(12, [](PlayerSecret& p, Kelvo::Game& g) {
        p.gold = 0;
        p.giftBox = {3, 0};
        g.isHaveGiftBox = true;
    });
    ScreenGiftBox* gift = UI()->ScreenGiftBox();
    UI()->ShowScreen(gift);
    world.Step(0.5);

    // An ad closed early sends nothing back: the gift is still there to take.
    world.Click(gift->btnClaimX2.Get());
    world.Click(gift->btnClaimX2.Get());
    EXPECT_EQ(rewards.size(), 1u) << "one ad out at a time";
    // Invoke runs the listeners directly, without a pointer hit, so the second call reaches the
    // claim even though the first has hidden the button. Paying twice would show as 20.
    gift->btnClaimNormal->onClick.Invoke();
    gift->btnClaimNormal->onClick.Invoke();
    EXPECT_EQ(Player()->gold, 10);
    rewards[0](); // the ad's reward after all
    EXPECT_EQ(Player()->gold, 10);
    EXPECT_EQ(Player()->giftBox.count, 1);

    // Shown again for the next gift: a reward asked for then and delivered now pays that gift only.
    world.Step(2.0);
    ASSERT_FALSE(gift->IsShow);
    // The claim set progress to zero, so the box is filled again by hand before the popup is shown
    // for a new gift.
    Player()->giftBox.progress = 3;
    UI()->ShowScreen(gift);
    world.Step(0.5);
    world.Click(gift->btnClaimX2.Get());
    ASSERT_EQ(rewards.size(), 2u);
    rewards[1]();
    // The same callback delivered twice: 10 plus one payment of 20 gives 30, where two payments
    // would give 50.
    rewards[1]();
    EXPECT_EQ(Player()->gold, 30);
    EXPECT_EQ(Player()->giftBox.count, 2);

    // Swept away by the next level while the ad played: the watched ad still pays its gift, once.
    world.Step(2.0);
    Player()->giftBox.progress = 3;
    UI()->ShowScreen(gift);
    world.Step(0.5);
    world.Click(gift->btnClaimX2.Get());
    ASSERT_EQ(rewards.size(), 3u);
    // Takes the popup down while the ad is still out. The reward that follows must pay without a
    // visible popup: 30 plus 20 is 50, and progress returns to 0.
    UI()->HideAllScreens();
    rewards[2]();
    EXPECT_EQ(Player()->gold, 50);
    EXPECT_EQ(Player()->giftBox.progress, 0);
    UI()->ShowScreen(gift);
    world.Step(0.5);
    // This callback belongs to the earlier showing, whose gift is already paid. It must neither
    // add gold nor use up the new showing's claim, so the tap below still brings 50 to 60.
    rewards[2]();
    world.Click(gift->btnClaimNormal.Get());
    EXPECT_EQ(Player()->gold, 60) << "the next gift is the normal claim alone";
    EXPECT_EQ(Player()->giftBox.count, 4);
}

// The popup normally closes when its coins have landed. This checks that it also closes, with the
// right total on its label, when that flight is cut short.
TEST_F(Popups, TheGiftBoxClosesEvenWhenAnotherPayoutCutsItsCoinsOff) {
    Boot(12, [](PlayerSecret& p, Kelvo::Game& g) {
        p.giftBox = {3, 0};
        g.isHaveGiftBox = true;
    });
    ScreenGiftBox* gift = UI()->ScreenGiftBox();
    UI()->ShowScreen(gift);
    world.Step(0.5);
    world.Click(gift->btnClaimNormal.Get());
    // A tenth of a second is enough for the gift's coins to be under way but not yet landed, which
    // is when a second flight interrupts them.
    world.Step(0.1);
    // A second flight on the one coin effect kills the gift's.
    UI()->ScreenInGame()->GetComponent<EffectCoinSetup>()->ShowAddGold(5);
    world.Step(2.0);
    EXPECT_FALSE(gift->IsShow) << "no buttons left and still open would be a dead end";
    // The setup gives no starting gold, so the label is compared with the record instead of a
    // fixed sum.
    EXPECT_EQ(gift->textPlayerGold->textGold->text, std::to_string(Player()->gold));
}

// ---------------------------------------------------------------- bonus and special levels

TEST_F(Popups, GivingUpABonusLevelBySkipOrCloseMovesItOnOnceAndPlaysNormal) {
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "skip");
        Boot(12);
        BossDue();
        NewGame();
        ScreenBossLevel* boss = UI()->ScreenBossLevel();
        ASSERT_TRUE(boss->IsShow);
        EXPECT_TRUE(BoardsHidden());
        // Forgets the events of the boot and of the offer, so the counts below cover only what the
        // answer raises.
        s_Probe->heard.clear();

        engine::Button* button = close ? boss->btnClose.Get() : boss->btnSkip.Get();
        world.Click(button);
        // Invoke reaches the listeners even when the popup is already closing. A second step would
        // leave the bonus level at 5 instead of 4.
        button->onClick.Invoke(); // the second tap of a double tap
        EXPECT_EQ(Player()->bossMode.level, 4);
        // Giving up moves the next unlock from 10 to 15, while the normal level checked below
        // stays at 12: turning down a bonus costs no normal progress.
        EXPECT_EQ(Player()->bossMode.levelUnlock, 15);
        EXPECT_EQ(Player()->GetLevelModePlayInfo("NORMAL").level, 12);
        EXPECT_EQ(s_Probe->Count(EventList::GamePlay::NEW_GAME_NORMAL), 1);
        EXPECT_EQ(s_Probe->Count(EventList::GamePlay::NEW_GAME_BOSS), 0);
        EXPECT_FALSE(boss->IsShow);
        world.Step(0.5);
        EXPECT_TRUE(Pool::Get<WSP::WaterSortPuzzle>()->IsActive()) << "the normal level is played";
    }
}

// The counterpart of giving up: starting the bonus level raises its event once and leaves its
// number at 3, even when Play is pressed twice.
TEST_F(Popups, PlayingTheBonusLevelStartsItWithoutMovingItOn) {
    Boot(12);
    BossDue();
    NewGame();
    ScreenBossLevel* boss = UI()->ScreenBossLevel();
    ASSERT_TRUE(boss->IsShow);
    s_Probe->heard.clear();
    world.Click(boss->btnPlay.Get());
    boss->btnPlay->onClick.Invoke();
    EXPECT_EQ(s_Probe->Count(EventList::GamePlay::NEW_GAME_BOSS), 1);
    EXPECT_EQ(Player()->bossMode.level, 3);
    // The mode is optional, so a record without one reads as an empty string here and fails the
    // comparison instead of throwing.
    EXPECT_EQ(Player()->gameMode.value_or(""), "BOSS");
    world.Step(0.5);
    EXPECT_TRUE(Pool::Get<SSP::ScrewSortPuzzle>()->IsActive());
}

// Runs the offer once for each of its three buttons. Skip and close must behave alike, moving the
// special level from 8 to 9 and starting a normal game, while play starts the special level and
// leaves it at 8.
TEST_F(Popups, SkippingASpecialLevelMovesTheSpecialLevelsOnAndItIsNotOfferedAgain) {
    for (const char* way : {"skip", "close", "play"}) {
        SCOPED_TRACE(way);
        // The bonus level is switched off so that its offer cannot come up in place of the special
        // one.
        Boot(8, [](PlayerSecret&, Kelvo::Game& g) { g.isHaveBossLevel = false; });
        // Due from now on, so the next game offers it.
        Player()->specialMode.level = 8;
        // The flags are raised only after Boot, so the game already running stays normal and the
        // offer appears with NewGame.
        Kelvo::Game& g = *Pool::Get<Kelvo::Game>();
        g.isHaveSpecialLevel = g.isHaveSpecialLevelPopup = true;
        NewGame();
        ScreenSpecialLevel* special = UI()->ScreenSpecialLevel();
        ASSERT_TRUE(special->IsShow);
        EXPECT_TRUE(BoardsHidden());
        // Two booleans that must differ mean exactly one is active. Both shown and both hidden
        // fail alike.
        EXPECT_NE(Shown(special->iconLevel.Get()), special->iconFallback->activeInHierarchy())
            << "the level's icon or the drawing, never both";
        s_Probe->heard.clear();

        const std::string w = way;
        engine::Button* button = w == "skip" ? special->btnSkip.Get() : w == "close" ? special->btnClose.Get() : special->btnPlay.Get();
        world.Click(button);
        // The repeated press comes after the popup has taken its answer. Counted again, it would
        // move the level to 10 or start a second game.
        button->onClick.Invoke();
        if (w == "play") {
            EXPECT_EQ(s_Probe->Count(EventList::GamePlay::NEW_GAME_SPECIAL), 1);
            EXPECT_EQ(Player()->specialMode.level, 8);
            continue;
        }
        EXPECT_EQ(Player()->specialMode.level, 9) << "one step, not two";
        EXPECT_EQ(s_Probe->Count(EventList::GamePlay::NEW_GAME_NORMAL), 1);
        // With the level now at 9, another new game at the same normal level must pass without the
        // popup.
        NewGame();
        EXPECT_FALSE(special->IsShow) << "the skipped level is not offered again";
    }
}

TEST_F(Popups, ASpecialLevelWithAnIconShowsItAtItsNativeSizeInPlaceOfTheDrawing) {
    Boot(12);
    ScreenSpecialLevel* special = UI()->ScreenSpecialLevel();
    // The screen keeps only a pointer to this local object, so the pointer is set back to null
    // before the test ends.
    WSP::SpecialLevelConfig config;
    // The sides differ, so a width and height taken the wrong way round would fail the size checks
    // below.
    config.icon = engine::Sprite::Create(std::make_shared<engine::Texture>(210, 150));
    special->specialLevel = &config;
    UI()->ShowScreen(special);
    ASSERT_TRUE(Shown(special->iconLevel.Get()));
    EXPECT_FALSE(special->iconFallback->activeInHierarchy());
    EXPECT_EQ(special->iconLevel->sprite, config.icon);
    auto* rect = special->iconLevel->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->size().x, 210);
    EXPECT_FLOAT_EQ(rect->size().y, 150);

    // The icon is chosen when the screen is shown. Changing the config needs a hide and a new show
    // before the drawing can replace the icon.
    UI()->HideScreen(special, false);
    special->specialLevel = nullptr;
    UI()->ShowScreen(special);
    EXPECT_FALSE(Shown(special->iconLevel.Get()));
    EXPECT_TRUE(special->iconFallback->activeInHierarchy());
}

// ---------------------------------------------------------------- settings

TEST_F(Popups, SoundAndVibrationSwitchBackAfterTwoPressesSavingEachAndTheIconsFollow) {
    Boot(12);
    ScreenSetting* s = UI()->ScreenSetting();
    // One row per switch, so sound and vibration go through the same steps. The pointer to member
    // reads the flag from the live record at each check instead of keeping a copy.
    struct Switch {
        const char* name;
        engine::Button* button;
        engine::Image* on;
        engine::Image* off;
        bool PlayerSecret::*flag;
    };
    UI()->ShowScreen(s);
    world.Step(0.5);
    for (Switch sw : {Switch{"sound", s->btnSound.Get(), s->iconSoundOn.Get(), s->iconSoundOff.Get(), &PlayerSecret::isSoundOn},
                      Switch{"vibration", s->btnVibrate.Get(), s->iconVibrateOn.Get(), s->iconVibrateOff.Get(),
                             &PlayerSecret::isVibrateOn}}) {
        SCOPED_TRACE(sw.name);
        // The presses below expect on, off, on, so a switch that started off would turn every
        // later check round.
        ASSERT_TRUE((*Player()).*sw.flag);
        EXPECT_TRUE(Shown(sw.on));
        EXPECT_FALSE(Shown(sw.off));
        // Cleared for each switch: two presses must give exactly two saves, not the sum over both
        // switches.
        s_Probe->heard.clear();
        world.Click(sw.button);
        EXPECT_FALSE((*Player()).*sw.flag);
        EXPECT_FALSE(Shown(sw.on));
        EXPECT_TRUE(Shown(sw.off));
        world.Click(sw.button);
        EXPECT_TRUE((*Player()).*sw.flag);
        EXPECT_TRUE(Shown(sw.on));
        EXPECT_EQ(s_Probe->Count(EventList::SAVE_DATA), 2);
    }
    // Opened again over a record changed elsewhere, the icons read it.
    UI()->HideScreen(s, false);
    // Changes the record without pressing a button, so nothing has told the icons. They can only
    // be right if showing the screen reads the flag again.
    Player()->isSoundOn = false;
    UI()->ShowScreen(s);
    EXPECT_TRUE(Shown(s->iconSoundOff.Get()));
    EXPECT_FALSE(Shown(s->iconSoundOn.Get()));
}

TEST_F(Popups, RestartVibratesOnlyWithVibrationOnAndAsksForTheEndOfLevelAd) {
    for (bool vibrate : {true, false}) {
        SCOPED_TRACE(vibrate ? "on" : "off");
        Boot(12, [vibrate](PlayerSecret& p, Kelvo::Game&) { p.isVibrateOn = vibrate; });
        ScreenSetting* s = UI()->ScreenSetting();
        UI()->ShowScreen(s);
        world.Step(0.5);
        // Opening the settings may itself vibrate or raise events, so all three recordings are
        // emptied right before the restart tap.
        felt.clear();
        s_Probe->heard.clear();
        s_Probe->senders.clear();
        world.Click(s->btnRestart.Get());
        // Compares the whole list: exactly one Failure pattern with vibration on, and nothing at
        // all with it off.
        EXPECT_EQ(felt, vibrate ? std::vector<engine::HapticPattern>{engine::HapticPattern::Failure}
                                : std::vector<engine::HapticPattern>{});
        // A fatal check, because the search below has to find the event before its position can be
        // used as an index.
        ASSERT_EQ(s_Probe->Count(EventList::GamePlay::END_LEVEL_ADS), 1);
        auto at = std::find(s_Probe->heard.begin(), s_Probe->heard.end(), EventList::GamePlay::END_LEVEL_ADS);
        // The probe keeps heard and senders in step, so an event's position in one finds its
        // sender in the other. Clearing just one of them would shift the pairs.
        EXPECT_EQ(s_Probe->senders[at - s_Probe->heard.begin()], "replay");
    }
}

TEST_F(Popups, TheShopButtonMakesWayForTheShopAndPrivacyOpensTheConfiguredPage) {
    Boot(12);
    ScreenSetting* s = UI()->ScreenSetting();
    UI()->ShowScreen(s);
    world.Step(0.5);
    // Collects the addresses the game asks the system to open, so the test can compare them.
    BrowserRecorder browser;
    world.Click(s->btnPrivacyPolicy.Get());
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://kelvo.invalid/privacy-policy"})
        << "the address comes from the services configuration";
    // The settings must go as the shop comes, and closing the shop does not have to bring them
    // back: the test shows them again itself.
    world.Click(s->btnShop.Get());
    EXPECT_FALSE(s->IsShow);
    EXPECT_TRUE(UI()->ScreenShop()->IsShow);
    world.Step(0.5);
    // Back in the game first: the shop covers the gear that opens this popup.
    world.Click(UI()->ScreenShop()->btnBack.Get());
    world.Step(0.5);
    UI()->ShowScreen(s);
    world.Step(0.5);
    world.Click(s->btnClose.Get());
    world.Step(0.5);
    EXPECT_FALSE(s->IsShow);
}

TEST_F(Popups, ContactUsWritesTheSupportFileAndOpensAMailToSupport) {
    Product::Install(); // the name the subject carries
    Boot(12);
    ScreenSetting* s = UI()->ScreenSetting();
    UI()->ShowScreen(s);
    world.Step(0.5);
    ToastNotify* notice = Pool::Get<ToastGroup>()->Notify();
    ASSERT_NE(notice, nullptr);
    // Removes the file of an earlier run, so the text read below can only come from the tap on the
    // contact button.
    std::filesystem::remove(ServicesController::LogFilePath());
    {
        // The recorder lives only inside this block. After it nothing accepts the mail address,
        // which gives the second tap further down its case without a mail client.
        BrowserRecorder opener;
        world.Click(s->btnContactUs.Get());
        // The expected body is percent-encoded: %20 is a space, %3A a colon and %0D%0A a line
        // break, so two of those in a row leave a blank line. The version goes through the same
        // encoder and needs no change here when it moves on.
        const std::string body = "Kelvo%20Sort%20Puzzle%20version%3A%20" +
                                 engine::HttpClient::UrlEncode(engine::Application::version()) +
                                 "%0D%0A%0D%0AHello%2C%20%0D%0A";
        EXPECT_EQ(opener.opened, std::vector<std::string>{"mailto:support@kelvo.invalid?subject=Kelvo%20Sort%20Puzzle%"
                                                          "20Android%20Support&body=" + body})
            << "the address and subject the design gives, line breaks as CRLF";
    }
    std::ifstream file(ServicesController::LogFilePath(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the file's first characters.
    EXPECT_EQ(text.rfind("IDFA:", 0), 0u) << "the support file is written first";
    EXPECT_NE(text.find("\n\nPlayerData:\n2"), std::string::npos);
    std::ifstream buildSettings(engine::Resources::FullPath("config/build_settings.json"));
    const auto secrets = nlohmann::json::parse(buildSettings);
    // The player sends this file by mail, so the passphrases and the token from the build settings
    // must not appear in it. They are read from the settings file, which keeps them out of the
    // test.
    for (const char* key : {"securePrefsPassPhrase1", "securePrefsPassPhrase2", "sheetRelayToken"})
        EXPECT_EQ(text.find(secrets[key].get<std::string>()), std::string::npos) << key;
    ASSERT_TRUE(notice->IsShowing());
    EXPECT_NE(notice->TxtContent->text.find("attach\nlog.txt"), std::string::npos) << notice->TxtContent->text;

    // No mail client on this run: the notice gives the address instead.
    world.Step(2);
    // The first notice has to be gone, since a notice asked for while one is showing is dropped
    // and its text would never change.
    ASSERT_FALSE(notice->IsShowing());
    world.Click(s->btnContactUs.Get());
    ASSERT_TRUE(notice->IsShowing());
    EXPECT_EQ(notice->TxtContent->text, "Write to us at\nsupport@kelvo.invalid");
}

TEST_F(Popups, PrivacyChoicesChangeTheAnswerAndTheStartedSdksAreTold) {
    Boot(12);
    auto* services = Controllers::Get<ServicesController>();
    ASSERT_NE(services, nullptr);
    // The SDKs answer on their own threads: real pauses between the frames.
    auto stepUntil = [&](const std::function<bool()>& done) {
        // Each round steps one frame and sleeps 500 microseconds, so the wait gives up after at
        // least 1.5 seconds of real time. The last call to done is the result, and a timeout
        // therefore fails the check around it.
        for (int i = 0; i < 3000 && !done(); ++i) {
            world.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    };
    Sdk::Vendors& sdk = services->Vendors();
    // All three have to be running first, because the test is about telling a changed answer to
    // SDKs that have already started.
    ASSERT_TRUE(stepUntil([&] { return sdk.adjust.IsStarted() && sdk.facebook.IsInitialized() && sdk.max.IsInitialized(); }));
    world.Step(0.5);
    // Reads a file with one JSON object per line and returns the last value written under the key.
    // After a decline and an acceptance, the lines false and true give true. Without the file or
    // the key the result is null, which equals neither.
    auto lastOf = [&](const char* file, const char* key) {
        nlohmann::json last;
        std::ifstream in(world.dataDir() + "/analytics/" + file);
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line); j.contains(key)) last = j[key];
        return last;
    };

    ScreenSetting* setting = UI()->ScreenSetting();
    UI()->ShowScreen(setting);
    world.Step(0.5);
    world.Click(setting->btnPrivacyChoices.Get());
    ScreenPrivacyChoices* choices = UI()->ScreenPrivacyChoices();
    ASSERT_TRUE(choices->IsShow);
    world.Step(0.5);
    EXPECT_EQ(choices->textState->text, "Personalised ads and data sharing are on");

    BrowserRecorder browser;
    world.Click(choices->btnPrivacyPolicy.Get());
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://kelvo.invalid/privacy-policy"});

    struct Step {
        const char* name;
        bool accept;
    };
    // Declining comes first because sharing starts out on. The popup is still open for that pass,
    // and the second pass has to open it again from the settings, where its text must already tell
    // of the decline.
    for (Step step : {Step{"decline", false}, Step{"accept again", true}}) {
        SCOPED_TRACE(step.name);
        if (!choices->IsShow) {
            world.Click(setting->btnPrivacyChoices.Get());
            world.Step(0.5);
            EXPECT_EQ(choices->textState->text, "Personalised ads and data sharing are off");
        }
        world.Click(step.accept ? choices->btnAccept.Get() : choices->btnDecline.Get());
        world.Step(0.5);
        EXPECT_FALSE(choices->IsShow);
        EXPECT_TRUE(setting->IsShow) << "back to the settings it was opened from";
        // The default of -1 tells an answer that was never saved from a decline saved as 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CONSENT_PLAYER_CHOICE, -1), step.accept ? 1 : 0);
        // A decline removes the key rather than storing a false value, so its presence alone is
        // the sign of acceptance.
        EXPECT_EQ(engine::PlayerPrefs::HasKey(IS_ACCEPT_CONSENT), step.accept);
        EXPECT_EQ(services->IsConsentGranted(), step.accept);
        EXPECT_EQ(sdk.max.HasUserConsent(), step.accept) << "personalised ads from now on, or not";
        EXPECT_EQ(services->Ads()->IsAcceptGDPR(), step.accept);
        EXPECT_EQ(lastOf("adjust.jsonl", "thirdPartySharing"), step.accept);
        EXPECT_EQ(lastOf("facebook.jsonl", "dataProcessingConsent"), step.accept);
        // Here the consent is written as words, not as true or false as in the two files above.
        EXPECT_EQ(lastOf("firebase.jsonl", "consent")["adStorage"], step.accept ? "granted" : "denied");
    }
}

// ---------------------------------------------------------------- confirmation

TEST_F(Popups, TheConfirmationSendsOneAnswerPerShowingAndHides) {
    Boot(12);
    ScreenConfirm* confirm = UI()->ScreenConfirm();
    // Outlives the subscription, which writes into it by reference and is disposed at the end of
    // the test.
    std::vector<std::string> heard;
    auto sub = EventRxExtension::Subscribe(EventRx<std::string>::GetEvent(ScreenConfirm::RESULT),
                                           [&heard](const std::string& v) { heard.push_back(v); });
    struct Case {
        const char* name;
        engine::Button* button;
        const char* answer;
    };
    // The cross counts as a refusal: it sends the same answer as the No button.
    for (Case c : {Case{"yes", confirm->btnYes.Get(), "ScreenConfirm.YES"}, Case{"no", confirm->btnNo.Get(), "ScreenConfirm.NO"},
                   Case{"cross", confirm->btnClose.Get(), "ScreenConfirm.NO"}}) {
        SCOPED_TRACE(c.name);
        heard.clear();
        UI()->ShowScreen(confirm);
        world.Step(0.5);
        world.Click(c.button);
        c.button->onClick.Invoke(); // a second tap while it fades out
        // Compares the full list, so a repeated answer fails just like a wrong one.
        EXPECT_EQ(heard, std::vector<std::string>{c.answer});
        EXPECT_FALSE(confirm->IsShow);
        // Lets the fade-out end, so the next pass shows the popup from rest.
        world.Step(0.5);
    }
    sub.Dispose();
}

// ---------------------------------------------------------------- localization

namespace {
/// The locale variables as a test sets them, put back afterwards.
struct LocaleGuard {
    // An unset variable is kept as nullopt and differs from one set to an empty text, so each can
    // be put back exactly as it was.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    explicit LocaleGuard(const char* lang) {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so all three are cleared before LANG
        // is set. A value left in either would decide the language instead. Each value is copied
        // first, since changing the environment may invalidate what getenv returned.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(var);
            saved.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(var);
        }
        setenv("LANG", lang, 1);
    }
    ~LocaleGuard() {
        for (auto& [var, value] : saved)
            if (value) setenv(var.c_str(), value->c_str(), 1);
            else unsetenv(var.c_str());
        // The chosen language is shared state that outlives a test. Without this, tests that
        // expect English texts would run in German or French.
        LocalizationWrapper::ChangeLanguage("en");
    }
};

// Finds the first text on an object named Title, inactive children included. It returns null when
// there is none, so the test asserts on it before reading the text.
engine::Text* TitleOf(ScreenUI& screen) {
    std::vector<engine::Text*> texts;
    screen.sceneObject().GetComponentsInChildren(texts, true);
    for (engine::Text* t : texts)
        if (t->sceneObject().name == "Title") return t;
    return nullptr;
}
} // namespace

TEST_F(Popups, TheFirstStartSpeaksTheLocalesLanguageAndAChosenOneIsSavedAndRedoesTheOpenScreens) {
    // Made before Boot, because the language is picked when the game starts. Of fr_CA.UTF-8 only
    // the language part counts, which gives fr.
    LocaleGuard locale("fr_CA.UTF-8");
    Boot(12);
    EXPECT_EQ(LocalizationWrapper::Language(), "fr");
    EXPECT_FALSE(Player()->language.has_value()) << "nothing chosen yet: the locale decides at every start";
    ScreenSetting* s = UI()->ScreenSetting();
    UI()->ShowScreen(s);
    world.Step(0.5);
    ASSERT_NE(TitleOf(*s), nullptr);
    EXPECT_EQ(TitleOf(*s)->text, "Réglages");
    EXPECT_EQ(s->textLanguage->text, "Français");

    world.Click(s->btnLanguage.Get());
    world.Step(0.5);
    ScreenLanguage* picker = UI()->ScreenLanguage();
    ASSERT_TRUE(picker->IsShow);
    // Looked up by its code, so the order of the languages in the picker does not matter.
    auto german = std::find_if(picker->choices.begin(), picker->choices.end(), [](const auto& c) { return c.code == "de"; });
    ASSERT_NE(german, picker->choices.end());
    s_Probe->heard.clear();
    world.Click(german->button.Get());
    world.Step(0.5);
    EXPECT_FALSE(picker->IsShow);
    EXPECT_EQ(LocalizationWrapper::Language(), "de");
    EXPECT_EQ(Player()->language, std::optional<std::string>("de"));
    EXPECT_GE(s_Probe->Count(EventList::SAVE_DATA), 1);
    // The settings beneath, and the game under them, speak German at once.
    EXPECT_TRUE(s->IsShow);
    EXPECT_EQ(TitleOf(*s)->text, "Einstellungen");
    EXPECT_EQ(s->textLanguage->text, "Deutsch");
    EXPECT_EQ(s->btnRestart->label->text, "\xE2\x86\xBB Neustart");

    // Kept: the next start speaks German though the locale still says French.
    world.Restart();
    // The pointers to screens from before the restart are no longer used. The locale is still
    // French here, so German can only come from the saved choice.
    Boot(12);
    EXPECT_EQ(LocalizationWrapper::Language(), "de");
}

// Checks the text that is put together and the record kept for it. The arguments after the term
// are the suffix and then the prefix, so "Bonus Level", " 6" and ">" give ">Bonus Level 6".
TEST(LocalizationWrapper, TranslationJoinsPrefixTermAndSuffixAndReplacesTheTextsRecord) {
    TestWorld world;
    // The list is static, so records left by earlier tests would upset the size and the positions
    // checked below.
    LocalizationWrapper::listTextTransInfo.clear();
    auto* a = engine::SceneObject::Create("A")->AddComponent<engine::Text>();
    auto* b = engine::SceneObject::Create("B")->AddComponent<engine::Text>();
    LocalizationWrapper::Translation(a, "Level", " 5", "");
    EXPECT_EQ(a->text, "Level 5");
    LocalizationWrapper::Translation(b, "Gold", "", "+");
    EXPECT_EQ(b->text, "+Gold");
    // A second translation of the same text replaces its record in place: the list stays at two
    // and the first entry still belongs to a.
    LocalizationWrapper::Translation(a, "Bonus Level", " 6", ">");
    EXPECT_EQ(a->text, ">Bonus Level 6");
    ASSERT_EQ(LocalizationWrapper::listTextTransInfo.size(), 2u) << "one record per text";
    const auto& record = LocalizationWrapper::listTextTransInfo[0];
    EXPECT_EQ(record.textTrans.Get(), a);
    // The three parts are prefix, term and suffix in display order. The term in the middle is
    // marked for translation, and the suffix is taken as it stands.
    ASSERT_EQ(record.listContent.size(), 3u);
    EXPECT_EQ(record.listContent[1].content, "Bonus Level");
    EXPECT_TRUE(record.listContent[1].isLocalize);
    EXPECT_FALSE(record.listContent[2].isLocalize);
    EXPECT_EQ(LocalizationWrapper::GetTranslation("Shop"), "Shop");
    // The two texts belong to this test's world, so their records are dropped before it goes.
    LocalizationWrapper::listTextTransInfo.clear();
}

} // namespace
