// The sinks on their own, against the stand-in SDKs.
#include "analytics/AdjustAnalyticModule.h"
#include "analytics/FBAnalyticEvent.h"
#include "analytics/FirebaseAnalyticModule.h"
#include "analytics/ISetUpSdkService.h"
#include "analytics/SetUpFacebookModule.h"
#include "analytics/SetUpFirebaseModule.h"
#include "analytics/trackingevent/TrackingEvents.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "sdk/Vendors.h"

#include "engine/prefs/PlayerPrefs.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace Kelvo;

namespace {

struct ReadySwitch final : ISetUpSdkService {
    bool ready = false;
    void Init(std::function<void(bool)>) override {}
    SdkState GetState() const override { return ready ? SdkState::Initialized : SdkState::Initializing; }
    bool IsReady() const override { return ready; }
};

class SinkTest : public ::testing::Test {
protected:
    SinkTest() { settings.facebook.initDelayMs = 0; }
    std::vector<nlohmann::json> Lines(const char* file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(world.dataDir() + "/analytics/" + file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    static SharedParams Params(AnalyticParams p) { return std::make_shared<const AnalyticParams>(std::move(p)); }

    TestWorld world;
    Sdk::SdkSettings settings;
    std::unique_ptr<Sdk::Vendors> sdk = std::make_unique<Sdk::Vendors>(settings, world.dataDir());
};

} // namespace

TEST_F(SinkTest, FirebaseCachesUntilReadyThenSendsTypedParametersInOrder) {
    ReadySwitch setUp;
    FirebaseAnalyticModule sink(sdk->firebase, setUp, {"withheld"});
    sink.PushEvent("first", 2, Params({{"i", int32_t{3}}, {"l", int64_t{1} << 40}, {"f", 1.5f}, {"s", std::string("t")}}));
    sink.PushEvent("withheld", 1, Params({}));
    sink.PushCachedEvents();
    EXPECT_EQ(sink.CachedCount(), 2u) << "not ready: everything stays cached";
    EXPECT_TRUE(Lines("firebase.jsonl").empty());

    setUp.ready = true;
    sink.PushCachedEvents();
    EXPECT_EQ(sink.CachedCount(), 0u);
    auto lines = Lines("firebase.jsonl");
    ASSERT_EQ(lines.size(), 1u) << "the ignored name is dropped once ready";
    const auto& p = lines[0]["params"];
    EXPECT_EQ(p["value"]["value"], 2.0);
    EXPECT_EQ(p["currency"]["value"], "USD");
    EXPECT_EQ(p["i"]["type"], "long");
    EXPECT_EQ(p["l"]["value"].get<int64_t>(), int64_t{1} << 40);
    EXPECT_EQ(p["f"]["type"], "double");
    EXPECT_EQ(p["s"]["type"], "string");
}

TEST_F(SinkTest, FirebaseNamesLoseSpacesAndHyphens) {
    EXPECT_EQ(FirebaseAnalyticModule::FirebaseName("rev all-ad_1"), "rev_all_ad_1");
    EXPECT_EQ(FirebaseAnalyticModule::FirebaseName("plain"), "plain");
}

TEST_F(SinkTest, FacebookCachesUntilItsSdkIsInitialised) {
    FBAnalyticEvent sink(sdk->facebook);
    sink.PushEvent("a", 1, Params({}));
    sink.PushEvent("b", 2, Params({{"k", true}}));
    EXPECT_EQ(sink.CachedCount(), 2u);

    SetUpFacebookModule setUp(sdk->facebook);
    std::optional<bool> reported;
    bool onMain = false;
    setUp.Init([&](bool ok) {
        reported = ok;
        onMain = engine::Dispatcher::IsMainThread();
    });
    EXPECT_EQ(setUp.GetState(), SdkState::Initializing);
    ASSERT_TRUE(PumpUntil([&] { return reported.has_value(); }));
    EXPECT_TRUE(*reported);
    EXPECT_TRUE(onMain) << "the SDK answered on its worker; the module hands it to the main thread";
    sink.PushCachedEvents();
    std::vector<std::string> names;
    for (auto& l : Lines("facebook.jsonl"))
        if (l.contains("event")) names.push_back(l["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SinkTest, StartUpModulesReportEveryState) {
    settings.firebase.initDelayMs = 0;
    settings.firebase.dependencyStatus = "UnavailableMissing";
    settings.facebook.initSucceeds = false;
    sdk = std::make_unique<Sdk::Vendors>(settings, world.dataDir());

    SetUpFirebaseModule firebase(sdk->firebase);
    std::vector<bool> answers;
    firebase.Init([&](bool ok) { answers.push_back(ok); });
    firebase.Init([&](bool ok) { answers.push_back(ok); }); // while initialising: no answer
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(firebase.GetState(), SdkState::FailInit);
    firebase.Init([&](bool ok) { answers.push_back(ok); }); // already failed: false at once
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(firebase.IsReady());

    SetUpFacebookModule facebook(sdk->facebook);
    std::optional<bool> fb;
    facebook.Init([&](bool ok) { fb = ok; });
    ASSERT_TRUE(PumpUntil([&] { return fb.has_value(); }));
    EXPECT_FALSE(*fb);
    EXPECT_EQ(facebook.GetState(), SdkState::NotInit) << "a failed start may be tried again";

    SetUpSdkMock mock;
    std::optional<bool> m;
    mock.Init([&](bool ok) { m = ok; });
    EXPECT_EQ(m, false);
    EXPECT_EQ(mock.GetState(), SdkState::FailInit);
}

TEST_F(SinkTest, AdjustStartsInSandboxWhenThePreferenceSaysSo) {
    for (int sandbox : {0, 1}) {
        SCOPED_TRACE(sandbox);
        engine::PlayerPrefs::SetInt(AdjustAnalyticModule::ADJUST_SANDBOX, sandbox);
        sdk = std::make_unique<Sdk::Vendors>(settings, world.dataDir());
        AdjustAnalyticModule sink(sdk->adjust);
        sink.InitAdjust("androidtoken", "iostoken", true);
        EXPECT_EQ(Lines("adjust.jsonl").back()["thirdPartySharing"], true);
        auto starts = Lines("adjust.jsonl");
        nlohmann::json start;
        for (auto& l : starts)
            if (l.contains("start")) start = l["start"];
        EXPECT_EQ(start["environment"], sandbox ? "Sandbox" : "Production");
        EXPECT_EQ(start["appToken"], "****oken");
    }
}

TEST(TrackingEvents, NamesAndParametersFollowTheGameState) {
    auto player = std::make_shared<PlayerSecret>();
    player->gold = 40;
    player->GetLevelModePlayInfo(std::string("NORMAL")).levelTracking = 6;
    player->GetLevelModePlayInfo(std::string("NORMAL")).level = 7;
    player->specialMode.levelTracking = 1;
    player->bossMode.levelTracking = 2;
    player->bossMode.levelUnlock = 10;
    player->gameMode = "NORMAL";
    player->GetLevelModePlayInfo().countMove = 12;
    player->session = 5;
    player->GetLevelModePlayInfo().sessionStart = 3;
    auto game = std::make_shared<Game>();
    game->timeEndLevel = game->timeStartLevel + std::chrono::milliseconds(65900);

    auto params = [&](TrackingEvent::Game& e) {
        e.m_DataPlayer = player;
        e.m_DataGame = game;
        return e.GetParams();
    };
    auto intOf = [](const AnalyticParams& p, const char* k) { return std::get<int32_t>(*p.Find(k)); };

    TrackingEvent::PlayLevel play;
    AnalyticParams p = params(play);
    EXPECT_EQ(play.Name(), "play_level");
    EXPECT_EQ(intOf(p, "level"), 6 + 1 + 2 - 1);
    EXPECT_EQ(intOf(p, "normal_level"), 6);
    EXPECT_EQ(intOf(p, "spare_gold"), 40);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p.entries()[5].first, "play_mode");

    TrackingEvent::GameOver over;
    p = params(over);
    EXPECT_EQ(intOf(p, "time"), 65);
    EXPECT_EQ(intOf(p, "session_count"), 3);
    EXPECT_EQ(intOf(p, "move_count"), 12);
    EXPECT_EQ(std::get<bool>(*p.Find("result")), false);

    TrackingEvent::ClickBtnSwitchMode sw;
    EXPECT_EQ(intOf(params(sw), "count_sleep"), 3);
    TrackingEvent::RewardAdsBGUnlock bg;
    bg.bgID = "12";
    EXPECT_EQ(intOf(params(bg), "bg_id"), 12);
    bg.bgID = "abc";
    EXPECT_FALSE(params(bg).Has("bg_id")) << "a bad id leaves the parameter out";
    TrackingEvent::ShowFullAdsPos pos;
    pos.position = "win_level";
    EXPECT_EQ(std::get<std::string>(*params(pos).Find("position")), "win_level");
    EXPECT_EQ(pos.Name(), "sfa_position");

    const std::pair<std::unique_ptr<AnalyticEvent>, const char*> names[] = {
        {std::make_unique<TrackingEvent::OpenCheat>(), "open_cheat"},
        {std::make_unique<TrackingEvent::ClickBtnUndo>(), "click_btn_undo"},
        {std::make_unique<TrackingEvent::ClickBtnBuyBg1>(), "click_btn_buy_bg_1"},
        {std::make_unique<TrackingEvent::ShowRewardAdsPos>(), "sra_position"},
        {std::make_unique<TrackingEvent::ClickBtnQuitBossLevelNo>(), "click_btn_quit_boss_level_no"},
    };
    for (const auto& [event, name] : names) EXPECT_EQ(event->Name(), name);
    EXPECT_EQ(TrackingEvent::OpenCheat().GetParams().size(), 0u);
}
