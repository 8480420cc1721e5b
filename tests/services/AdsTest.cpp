// The ads on the simulated network, through the real services scene: the
// façade's rules, the ad module's bookkeeping and retries, the overlay's
// outcomes and where the callbacks run.
#include "services/ServicesFixture.h"

#include "analytics/EventCountModule.h"
#include "analytics/ServiceData.h"
#include "sdk/AdOverlay.h"
#include "services/ApplovinModule.h"
#include "support/LogCapture.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>
#include <thread>

using namespace services_test;

namespace {

class AdsTest : public ServicesTest {
protected:
    void SetUp() override {
        settings.ads.fillRate = 1;
        settings.ads.loadLatencySeconds = 0.2;
        settings.ads.interstitialSeconds = 1;
        settings.ads.rewardedSeconds = 2;
        settings.ads.prebidFillRate = 1;
        settings.ads.seed = 7;
        ServicesTest::SetUp();
    }

    /// The scene is started and the ad network has reported it is up.
    void StartAds() {
        Load();
        ASSERT_TRUE(StepUntil([&] { return probe->Count(EventList::Service::INIT_AD_DONE) > 0; }));
    }
    ApplovinModule* Module() { return dynamic_cast<ApplovinModule*>(services->Ads()); }
    bool Ready(AdsEnum kind) {
        return StepUntil([&] { return services->Ads()->IsLoaded(kind); });
    }
    Sdk::MaxSdk& Network() { return services->Vendors().max; }
    /// Until the overlay is gone again and `answered` says its answer has reached the game.
    bool AdOver(const std::function<bool()>& answered) {
        return StepUntil([&] { return !Network().IsShowingFullscreenAd() && answered(); });
    }
    int Count(const std::string& name) { return services->GetEventCount(name); }
    void SetCount(const std::string& name, int n) {
        services->DataNormal().SetInt(EventCountModule::GetSaveKey(name), n);
    }
};

struct Calls {
    int close = 0, canShow = 0, cantShow = 0, reward = 0, skip = 0;
};

} // namespace

TEST_F(AdsTest, InterstitialRightAfterStartThenRefusedInTheCooldownUntilARewardedAdRestartsIt) {
    StartAds();
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    Calls c;
    EXPECT_TRUE(services->ShowFullAdsWithTime(30, [&] { ++c.close; }, [&] { ++c.canShow; }, "level_end"));
    EXPECT_TRUE(Network().IsShowingFullscreenAd()) << "the overlay is on screen";
    EXPECT_EQ(c.close, 0) << "nothing ends before the ad does";
    ASSERT_TRUE(AdOver([&] { return c.close == 1; }));
    EXPECT_EQ(c.close, 1);
    EXPECT_EQ(c.canShow, 1);
    EXPECT_EQ(Count("show_full_ad"), 1);
    EXPECT_EQ(probe->Count(EventList::Service::PUSH_SHOW_INTER), 1);
    const float shownAt = services->lastFullAdsTime;
    EXPECT_GT(shownAt, 0);

    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL)) << "reloaded after it closed";
    EXPECT_FALSE(services->ShowFullAdsWithTime(30, [&] { ++c.close; }, [&] { ++c.canShow; }, ""));
    EXPECT_EQ(c.close, 2) << "inside the cooldown only the close callback runs";
    EXPECT_EQ(Count("show_full_ad"), 1);
    EXPECT_FALSE(Network().IsShowingFullscreenAd());

    ASSERT_TRUE(Ready(AdsEnum::REWARD));
    world.Step(1);
    services->ShowRewardAds([&] { ++c.reward; }, [&] { ++c.skip; }, true);
    ASSERT_TRUE(AdOver([&] { return c.reward == 1; })) << "watched to the end";
    EXPECT_EQ(c.skip, 0);
    EXPECT_GT(services->lastFullAdsTime, shownAt + 2) << "the earned reward restarts the cooldown";
}

TEST_F(AdsTest, RewardedAdClosedEarlyPaysNothingAndIsLoadedAgain) {
    settings.ads.headlessOutcome = "close";
    StartAds();
    ASSERT_TRUE(Ready(AdsEnum::REWARD));
    LogCapture log;
    Calls c;
    services->ShowRewardAds([&] { ++c.reward; }, [&] { ++c.skip; }, true);
    ASSERT_TRUE(AdOver([&] {
        for (const auto& t : log.Texts())
            if (t == "RewardedAdsView_OnAdClosed") return true;
        return false;
    }));
    world.StepFrames(5);
    EXPECT_EQ(c.reward, 0);
    EXPECT_EQ(c.skip, 0) << "an ad closed early reports nothing";
    EXPECT_LT(services->lastFullAdsTime, 0) << "no reward, no new cooldown";
    EXPECT_EQ(Count("show_reward_ad"), 0);
    EXPECT_TRUE(Ready(AdsEnum::REWARD));
}

TEST_F(AdsTest, ThePlayersCloseButtonEndsTheAdAndPaysOnlyAfterTheCountdown) {
    settings.ads.headlessOutcome = "stay";
    StartAds();
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    ASSERT_TRUE(Ready(AdsEnum::REWARD));
    Calls c;
    services->ShowRewardAds([&] { ++c.reward; }, [&] { ++c.skip; }, false);
    world.StepFrames(2);
    engine::Button* close = Sdk::AdOverlayHost::CloseButton();
    ASSERT_NE(close, nullptr) << "a rewarded ad can be closed at any time";
    world.Step(2.5);
    EXPECT_TRUE(Network().IsShowingFullscreenAd()) << "stays until the player closes it";
    world.Click(Sdk::AdOverlayHost::CloseButton());
    EXPECT_TRUE(AdOver([&] { return c.reward == 1; }));
}

TEST_F(AdsTest, NoRewardedAdReadyShowsTheNoticeAndRunsNeitherCallback) {
    settings.ads.fillRate = 0;
    StartAds();
    int notices = 0;
    services->showAdsNotReady = [&] { ++notices; };
    Calls c;
    services->ShowRewardAds([&] { ++c.reward; }, [&] { ++c.skip; }, true);
    world.StepFrames(5);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(c.reward + c.skip, 0);
}

TEST_F(AdsTest, AFailedLoadIsRetriedThreeTimesAndTheFourthIsNot) {
    settings.ads.fillRate = 0;
    LogCapture log;
    StartAds();
    ASSERT_NE(Module(), nullptr);
    auto retries = [&] {
        int n = 0;
        for (const auto& t : log.Texts())
            if (t.rfind("Reload full ad after failed to load:", 0) == 0) ++n;
        return n;
    };
    // The failures come back on the network's thread, as late as a loaded machine makes them.
    ASSERT_TRUE(StepUntil([&] {
        return Module()->loadFullAdCount() >= 3 && Module()->loadRewardCount() >= 3 && retries() >= 3;
    }, 20000));
    world.Step(10); // the pre-load routine asks again every three seconds
    StepUntil([&] { return engine::Dispatcher::Pending() == 0; });
    EXPECT_EQ(Module()->loadFullAdCount(), 3);
    EXPECT_EQ(Module()->loadRewardCount(), 3);
    EXPECT_EQ(retries(), 3);
}

TEST_F(AdsTest, TheBannerTakesNoTapAboveItsStripNotEvenOnTheFrameItAppears) {
    StartAds();
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* game = engine::SceneObject::Create("GameCanvas");
    game->AddComponent<engine::RectTransform>();
    game->AddComponent<engine::Canvas>();
    game->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
    auto* target = engine::SceneObject::Create("Target", &game->transform());
    target->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {600, 600}, {0, 0});
    target->AddComponent<engine::Image>();
    int clicks = 0;
    engine::Button* button = target->AddComponent<engine::Button>();
    button->onClick.AddListener([&] { ++clicks; });

    auto banner = [] {
        for (auto* c : engine::FindObjectsOfType<engine::Canvas>(true))
            if (c->sceneObject().name == "AdBanner") return true;
        return false;
    };
    // Taps in the middle of the screen, frame after frame, across the banner's arrival.
    int taps = 0, tapsWithBanner = 0;
    for (int i = 0; i < 2000 && tapsWithBanner < 5; ++i) {
        world.Click(button);
        ++taps;
        if (banner()) ++tapsWithBanner;
        else std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_GT(tapsWithBanner, 0) << "the banner never came";
    EXPECT_EQ(clicks, taps) << "the banner's strip lay over the middle of the screen";
}

// On a tall phone the strip's line is as wide as on a 9:16 one: it does not break in two.
TEST_F(AdsTest, TheBannerLineStaysOneLineOnATallPhone) {
    StartAds();
    engine::Text* line = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        for (auto* c : engine::FindObjectsOfType<engine::Canvas>(true))
            if (c->sceneObject().name == "AdBanner")
                for (auto* t : c->sceneObject().GetComponentsInChildren<engine::Text>(true))
                    if (t->sceneObject().name == "Text") line = t;
        return line != nullptr;
    }, 20000)) << "the banner never came";
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1440, 3200}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        engine::Screen::width = w;
        engine::Screen::height = h;
        engine::Canvas::ForceLayout();
        engine::Canvas* canvas = line->sceneObject().GetComponent<engine::RectTransform>()->canvas();
        ASSERT_TRUE(canvas);
        const float scale = canvas->scaleFactor();
        const engine::Rect box = line->sceneObject().GetComponent<engine::RectTransform>()->worldRect();
        const auto& block = line->Layout(static_cast<int>(std::lround(line->fontSize * scale)), box.width * scale);
        EXPECT_EQ(block.lines.size(), 1u) << "at the strip's own size, '" << line->text << "'";
    }
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
}

TEST_F(AdsTest, NoAdsRecordKeepsBannerAndInterstitialsAwayButNotRewardedAds) {
    Load();
    services->GetServiceData().isNoAds = true;
    ASSERT_TRUE(StepUntil([&] { return probe->Count(EventList::Service::INIT_AD_DONE) > 0; }));
    ASSERT_TRUE(Ready(AdsEnum::REWARD));
    world.Step(4);
    EXPECT_FALSE(Network().IsInterstitialReady(services->Ads()->GetInfo(AdsEnum::INTERSTITIAL)))
        << "the pre-load routine loads rewarded ads only";
    Calls c;
    services->ShowFullAdsWithTime(0, [&] { ++c.close; }, [&] { ++c.canShow; }, "");
    EXPECT_EQ(c.close, 1);
    EXPECT_EQ(c.canShow, 0);
    EXPECT_FALSE(Network().IsShowingFullscreenAd());
    services->ShowRewardAds([&] { ++c.reward; }, nullptr, true);
    EXPECT_TRUE(Network().IsShowingFullscreenAd());
    EXPECT_TRUE(AdOver([&] { return c.reward == 1; }));
}

TEST_F(AdsTest, NoAdsRewardPaysAtOnce) {
    StartAds();
    services->GetServiceData().isNoAdsReward = true;
    Calls c;
    services->ShowRewardAds([&] { ++c.reward; }, [&] { ++c.skip; }, true);
    EXPECT_EQ(c.reward, 1);
    EXPECT_FALSE(Network().IsShowingFullscreenAd());
}

TEST_F(AdsTest, ShowInterIsRaisedForTheFirst99AndRewardMilestonesEveryFifthBelow100) {
    settings.ads.interstitialSeconds = 0;
    settings.ads.rewardedSeconds = 0;
    StartAds();
    auto showInter = [&] {
        ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
        const int before = Count("show_full_ad");
        services->ShowFullAds("", nullptr);
        ASSERT_TRUE(AdOver([&] { return Count("show_full_ad") == before + 1; }));
    };
    SetCount("show_full_ad", 98);
    showInter();
    EXPECT_EQ(probe->Count(EventList::Service::PUSH_SHOW_INTER), 1) << "the 99th";
    showInter();
    EXPECT_EQ(Count("show_full_ad"), 100);
    EXPECT_EQ(probe->Count(EventList::Service::PUSH_SHOW_INTER), 1) << "not the 100th";

    struct Case {
        int before;
        std::string pushed;
    };
    for (const Case& k : std::vector<Case>{{4, "reward_5"}, {9, "reward_10"}, {94, "reward_95"}, {99, "reward_100"}, {5, "reward_6"}}) {
        SCOPED_TRACE(k.pushed);
        SetCount("show_reward_ad", k.before);
        ASSERT_TRUE(Ready(AdsEnum::REWARD));
        services->ShowRewardAds(nullptr, nullptr, false);
        ASSERT_TRUE(AdOver([&] { return Count("show_reward_ad") == k.before + 1; }));
        const bool expected = k.pushed == "reward_5" || k.pushed == "reward_10" || k.pushed == "reward_95";
        EXPECT_EQ(Count(k.pushed), expected ? 1 : 0);
    }
}

TEST_F(AdsTest, BeforeTheAdsStartAnInterstitialRequestFailsAndOnlyCloses) {
    settings.consent.status = "Required";
    settings.consent.formAvailable = true;
    settings.consent.playerGrants = false;
    settings.consent.delayMs = 1'000'000; // the consent never ends: the mock stays bound
    Load();
    world.StepFrames(2);
    Calls c;
    EXPECT_TRUE(services->ShowFullAdsWithTime(0, [&] { ++c.close; }, [&] { ++c.canShow; }, ""));
    EXPECT_EQ(c.close, 1);
    EXPECT_EQ(c.canShow, 0) << "nothing was shown";
    EXPECT_EQ(Count("show_full_ad"), 0);
    EXPECT_LT(services->lastFullAdsTime, 0) << "no cooldown for an ad nobody saw";
}

TEST_F(AdsTest, DisplayFailureRunsCannotShowAndCloseAndReloads) {
    settings.ads.displayFailRate = 1;
    StartAds();
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    Calls c;
    services->ShowFullAds([&] { ++c.close; }, [&] { ++c.canShow; }, [&] { ++c.cantShow; }, "");
    ASSERT_TRUE(AdOver([&] { return c.close == 1; }));
    EXPECT_EQ(c.cantShow, 1);
    EXPECT_EQ(c.close, 1);
    EXPECT_EQ(c.canShow, 0);
    EXPECT_TRUE(Ready(AdsEnum::INTERSTITIAL));
}

TEST_F(AdsTest, OfflineNothingCountsAsReady) {
    StartAds();
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    Network().SetOffline(true);
    EXPECT_FALSE(services->Ads()->IsLoaded(AdsEnum::INTERSTITIAL));
    EXPECT_FALSE(services->IsRewardLoaded());
}

TEST_F(AdsTest, CallbacksOfTheNetworkThreadRunOnTheMainThread) {
    StartAds();
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    Network().Interstitial.OnAdLoadedEvent += [&](std::string, Sdk::MaxAdInfo) {
        if (std::this_thread::get_id() != main) ++offMain;
    };
    std::vector<std::thread::id> seen;
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    services->Ads()->Load(AdsEnum::INTERSTITIAL, [&](const AdsEventArgs&) { seen.push_back(std::this_thread::get_id()); });
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }));
    Calls c;
    services->ShowFullAds([&] { ++c.close; seen.push_back(std::this_thread::get_id()); }, nullptr, nullptr, "");
    ASSERT_TRUE(AdOver([&] { return c.close == 1; }));
    EXPECT_GT(offMain.load(), 0) << "the network calls back from its own thread";
    ASSERT_EQ(seen.size(), 2u);
    for (auto id : seen) EXPECT_EQ(id, main);
}

TEST_F(AdsTest, RevenueReachesTheAnalyticsFilesAndTheAttributionRecord) {
    StartAds();
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    bool closed = false;
    services->ShowFullAds("", [&] { closed = true; });
    ASSERT_TRUE(AdOver([&] { return closed; }));
    auto names = [&](const char* file) {
        std::vector<std::string> out;
        for (auto& e : Events(file)) out.push_back(e["event"].get<std::string>());
        return out;
    };
    auto firebase = names("firebase.jsonl");
    for (const char* n : {"rev_full_ad", "rev_all_ad", "ad_impression"})
        EXPECT_NE(std::find(firebase.begin(), firebase.end(), n), firebase.end()) << n;
    bool record = false;
    for (auto& l : Lines("adjust.jsonl"))
        if (l.contains("adRevenue")) {
            EXPECT_EQ(l["adRevenue"]["source"], "applovin_max_sdk");
            EXPECT_EQ(l["adRevenue"]["network"], settings.ads.networkName);
            record |= l["adRevenue"]["revenue"].get<double>() == settings.ads.revenueInterstitial;
        }
    EXPECT_TRUE(record) << "the interstitial's impression";
}

TEST_F(AdsTest, RevenueThatIsNotAnAmountIsRefused) {
    // 1e308 is an amount as a double, but infinite in the float sums.
    for (double bad : {-0.5, std::numeric_limits<double>::quiet_NaN(), 1e308}) {
        SCOPED_TRACE(bad);
        settings.ads.revenueInterstitial = bad;
        settings.ads.revenueBanner = bad; // the banner shown at start must not add to the sums either
        Restart();
        ASSERT_TRUE(StepUntil([&] { return probe->Count(EventList::Service::INIT_AD_DONE) > 0; }));
        LogCapture log;
        const float before = services->GetRevAllAd();
        ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
        bool closed = false;
        services->ShowFullAds("", [&] { closed = true; });
        ASSERT_TRUE(AdOver([&] { return closed; }));
        EXPECT_EQ(Count("rev_full_ad"), 0);
        EXPECT_EQ(services->GetRevAllAd(), before);
        bool refused = false;
        for (const auto& t : log.Texts()) refused |= t.rfind("Ads Revenue Event refused", 0) == 0;
        EXPECT_TRUE(refused);
    }
}

// ---- the end-of-level interstitial

#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "ui/ads/AdsController.h"

namespace {

class EndLevelAdsTest : public AdsTest {
protected:
    void LoadWithAdsController() {
        Sdk::SdkSettings::SetOverride(settings);
        engine::SceneManager::Register("EndLevelAdsTest", [this](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>();
            services = engine::SceneObject::Create("ServicesController", &root->transform())
                           ->AddComponent<ServicesController>();
            engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
            engine::SceneObject::Create("AdsController", &root->transform())->AddComponent<AdsController>();
            probe = engine::SceneObject::Create("Probe", &root->transform())->AddComponent<Probe>();
        });
        engine::SceneManager::LoadScene("EndLevelAdsTest");
        ASSERT_TRUE(StepUntil([&] { return probe->Count(EventList::Service::INIT_AD_DONE) > 0; }));
        Pool::Get<Kelvo::Game>()->timeDelayFullAds = 30;
    }
    void EndLevel(int levelTracking) {
        Pool::Get<PlayerSecret>()->GetLevelModePlayInfo("NORMAL").levelTracking = levelTracking;
        EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam(Boxed(std::string("restart"))));
    }
    int NewGames() { return probe->Count(EventList::GamePlay::NEW_GAME); }
};

} // namespace

TEST_F(EndLevelAdsTest, TheFirstLevelsStartTheNextAtOnceAndLaterOnesAfterTheAd) {
    LoadWithAdsController();
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    EndLevel(2);
    EXPECT_EQ(NewGames(), 1);
    EXPECT_FALSE(Network().IsShowingFullscreenAd()) << "no interstitial while levelTracking <= 2";

    EndLevel(3);
    EXPECT_TRUE(Network().IsShowingFullscreenAd());
    EXPECT_EQ(NewGames(), 1) << "the next level waits for the ad";
    ASSERT_TRUE(AdOver([&] { return NewGames() == 2; }));
    EXPECT_EQ(Count("sfa_position"), 1);
    world.Step(61);
    EXPECT_EQ(NewGames(), 2) << "the fallback does not start another";
}

TEST_F(EndLevelAdsTest, AnAdThatNeverReportsBackStartsTheNextLevelOnceAfterTheFallback) {
    settings.ads.headlessOutcome = "stay";
    LoadWithAdsController();
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    EndLevel(5);
    ASSERT_TRUE(Network().IsShowingFullscreenAd());
    world.Step(AdsController::NEW_GAME_FALLBACK_SECONDS - 1);
    EXPECT_EQ(NewGames(), 0);
    world.Step(1.5);
    EXPECT_EQ(NewGames(), 1);
    Network().CloseFullscreenAd(true);
    StepUntil([&] { return services->Ads()->IsLoaded(AdsEnum::INTERSTITIAL); });
    world.StepFrames(5);
    EXPECT_EQ(NewGames(), 1) << "the late close starts nothing more";
}

TEST_F(AdsTest, TheFirstFullScreenLoadsCarryThePrebidAnswer) {
    settings.ads.prebidFillRate = 1;
    StartAds();
    ASSERT_TRUE(Ready(AdsEnum::INTERSTITIAL));
    ASSERT_TRUE(Ready(AdsEnum::REWARD));
    for (AdsEnum kind : {AdsEnum::INTERSTITIAL, AdsEnum::REWARD}) {
        auto extras = Network().LocalExtraParameters(services->Ads()->GetInfo(kind));
        ASSERT_TRUE(extras.count("amazon_ad_response")) << static_cast<int>(kind);
        EXPECT_NE(extras["amazon_ad_response"].find("320x480"), std::string::npos);
    }
}
