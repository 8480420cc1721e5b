// The flying coins of the real game scene: a payout bursts ten coins that land
// on the in-game gold counter, which refreshes when the first arrives; a second
// payout cuts the first off; the test run reports back; a won level pays; and
// the coins are drawn over the game offscreen.
#include "support/TestWorld.h"

#include "core/EventController.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinGroup.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "game/GamePlayGroup.h"
#include "game/flow/GameController.h"
#include "scenes/GameScenes.h"
#include "ui/Screens.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/audio/Audio.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace Kelvo;
using engine::Vector3;

namespace {

constexpr double FRAME = 1.0 / 60;

class CoinScene : public ::testing::Test {
protected:
    TestWorld world{[] {
        engine::AppOptions o;
        o.width = 1080;
        o.height = 1920;
        return o;
    }()};
    engine::SdlPlatform* screen = nullptr;
    std::vector<std::string> played;
    std::vector<std::string> order;

    void SetUp() override {
        engine::Audio::SetPlayListener([this](const engine::AudioClip& c, float) {
            played.push_back(c.name());
            order.push_back(c.name());
        });
        engine::Haptics::SetListener([this](engine::HapticPattern p) { order.push_back(std::string(engine::Haptics::Name(p))); });
    }
    void TearDown() override {
        engine::Audio::SetPlayListener(nullptr);
        engine::Haptics::SetListener(nullptr);
    }

    void Boot() {
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::CONTROLLER_SCENE);
        // A ball-sort level first (a new player's first level is screw sort).
        engine::FindFirstObjectOfType<GameController>()->startLevel = 2;
        world.StepFrames(5); // the game scene is in and the in-game screen has started
        ASSERT_NE(Group(), nullptr);
        ASSERT_NE(Path(), nullptr);
        ASSERT_NE(Counter(), nullptr);
    }
    static EffectCoinGroup* Group() { return Pool::Get<EffectCoinGroup>(); }
    static ScreenInGame* InGame() {
        UIGroup* ui = Pool::Get<UIGroup>();
        return ui ? ui->ScreenInGame() : nullptr;
    }
    static EffectCoinSetup* Path() { return InGame() ? InGame()->GetComponent<EffectCoinSetup>() : nullptr; }
    static PlayerGoldUI* Counter() { return InGame() ? InGame()->GetComponentInChildren<PlayerGoldUI>(true) : nullptr; }
    static std::string GoldText() { return Counter()->textGold->text; }
    static Vector3 From() { return Vector3(Path()->coinMoveFrom->pivotPosition()); }
    static Vector3 Target() { return Vector3(Path()->coinMoveTo->pivotPosition()); }
    static int VisibleCoins() {
        int n = 0;
        for (auto* c : Group()->ListCoin()) n += c->activeSelf();
        return n;
    }
    static void SetGold(int gold) {
        Pool::Get<GamePlayGroup>()->SetPlayerData([gold](PlayerSecret& p) { p.gold = gold; });
    }
    static float Distance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

} // namespace

TEST_F(CoinScene, APayoutBurstsTenCoinsThatLandOnTheCounterWhichRefreshesAtTheFirst) {
    Boot();
    EXPECT_EQ(GoldText(), "0");
    SetGold(25); // credited first, as every payer does
    EXPECT_EQ(GoldText(), "0") << "the counter waits for the coins";
    played.clear();
    order.clear();
    const double t0 = engine::Time::time;
    double thenAt = -1, landedAt = -1;
    Path()->ShowAddGold(25).AppendCallback([&] { thenAt = engine::Time::time - t0; });

    int mostVisible = 0;
    float widestBurst = 0;
    const Vector3 from = From();
    while (engine::Time::time - t0 < 1.5) {
        world.StepFrames(1);
        double t = engine::Time::time - t0;
        mostVisible = std::max(mostVisible, VisibleCoins());
        if (t <= 0.15)
            for (auto* c : Group()->ListCoin()) widestBurst = std::max(widestBurst, Distance(EffectCoinGroup::PositionOf(*c), from));
        if (landedAt < 0 && GoldText() == "25") landedAt = t;
    }
    EXPECT_EQ(mostVisible, EffectCoinGroup::COIN_NUMBER);
    EXPECT_GT(widestBurst, Group()->spawnRadius * 0.3f) << "the coins spring apart";
    EXPECT_LE(widestBurst, Group()->spawnRadius + 0.01f);
    EXPECT_NEAR(landedAt, 0.67, FRAME + 1e-3) << "when the first coin lands";
    EXPECT_NEAR(thenAt, 1.15, FRAME + 1e-3) << "the caller's next step after the final pause";
    EXPECT_EQ(VisibleCoins(), 0);
    ASSERT_EQ(Group()->ListCoin().size(), 10u);
    for (auto* c : Group()->ListCoin()) EXPECT_LT(Distance(EffectCoinGroup::PositionOf(*c), Target()), 0.01f) << "on the counter";
    EXPECT_EQ(played, std::vector<std::string>{"sounds/claim_gold.wav"});
    EXPECT_NE(std::find(order.begin(), order.end(), "Success"), order.end()) << "with the win pulse";
}

TEST_F(CoinScene, ASecondPayoutCutsTheFirstOffAndZeroGoldStillFliesAndRefreshes) {
    Boot();
    int firstLanded = 0;
    bool firstThen = false;
    const Vector3 elsewhere{200, 300, 0};
    Group()->ShowEffect(10, 10, elsewhere, Target(), 0.5f, [&](int) { ++firstLanded; }).AppendCallback([&] { firstThen = true; });
    world.Step(0.4);
    ASSERT_GT(VisibleCoins(), 0) << "the first payout's coins are in the air";
    auto coins = Group()->ListCoin();

    SetGold(40); // changed without a word to the displays
    Path()->ShowAddGold(0);
    EXPECT_EQ(VisibleCoins(), 0) << "every coin is hidden";
    for (auto* c : coins) EXPECT_LT(Distance(EffectCoinGroup::PositionOf(*c), From()), 0.01f) << "and back at the new start";

    int mostVisible = 0;
    for (int f = 0; f < 90; ++f) {
        world.StepFrames(1);
        mostVisible = std::max(mostVisible, VisibleCoins());
    }
    EXPECT_EQ(firstLanded, 0) << "the first landing never comes";
    EXPECT_FALSE(firstThen) << "nor what its caller appended";
    EXPECT_EQ(mostVisible, 10) << "no gold still flies ten coins";
    EXPECT_EQ(GoldText(), "40") << "and refreshes the displays";
    EXPECT_EQ(Group()->ListCoin(), coins) << "the same coins, none made anew";
}

TEST_F(CoinScene, TheTestRunSoundsAtOnceAndReportsItsLandingAndItsEnd) {
    Boot();
    std::vector<std::pair<int, double>> landed, ended;
    const double t0 = engine::Time::time;
    Group()->actionAddGold = [&](int v) { landed.push_back({v, engine::Time::time - t0}); };
    Group()->actionEnd = [&](int v) { ended.push_back({v, engine::Time::time - t0}); };
    played.clear();
    Group()->ShowTest();
    EXPECT_EQ(played, std::vector<std::string>{"sounds/claim_gold.wav"}) << "before any frame";
    EXPECT_EQ(VisibleCoins(), 10) << "shown as soon as the burst is set up";
    world.Step(1.5);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0].first, 0);
    EXPECT_NEAR(landed[0].second, 0.67, FRAME + 1e-3);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, 0);
    EXPECT_NEAR(ended[0].second, 1.15, FRAME + 1e-3);
    EXPECT_EQ(GoldText(), "0") << "the test run tells no display";
}

TEST_F(CoinScene, AWonLevelPaysItsGoldToTheCounter) {
    Boot();
    auto* board = Pool::Get<WSP::WaterSortPuzzle>();
    WSP::LevelData d;
    for (auto tube : {std::vector<int>{0}, std::vector<int>{0, 0, 0}, std::vector<int>{1, 1, 1, 1}})
        d.tubes.push_back(WSP::TubeData{tube, 0});
    d.numberTube = 3;
    board->SpawnLevel(d, "Level-Coins", board->listColorReskinV3, false);
    world.Step(0.5);
    for (int tube : {0, 1}) {
        Vector3 p = board->listTube.at(tube)->transform().position();
        world.TapWorld(p.x, p.y);
        world.Step(0.8);
    }
    world.Step(1.0);
    EXPECT_EQ(Pool::Get<PlayerSecret>()->gold, 0) << "the win screen pays";
    world.Step(1.5); // the win screen's buttons come after its bar
    auto* winScreen = Pool::Get<UIGroup>()->ScreenLevelWin();
    ASSERT_NE(winScreen, nullptr);
    ASSERT_TRUE(winScreen->btnNoThanks->sceneObject().activeInHierarchy());
    world.Click(winScreen->btnNoThanks.Get());
    EXPECT_EQ(Pool::Get<PlayerSecret>()->gold, UIController::WIN_GOLD);
    world.Step(1.0);
    EXPECT_EQ(GoldText(), std::to_string(UIController::WIN_GOLD));
    EXPECT_NE(std::find(played.begin(), played.end(), "sounds/claim_gold.wav"), played.end());
}

TEST_F(CoinScene, CoinsInFlightAreDrawnOverTheGame) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto platform = engine::SdlPlatform::CreateOffscreen(w, h);
        ASSERT_NE(platform, nullptr);
        screen = platform.get();
        world.app().SetPlatform(std::move(platform));
        Boot();
        SetGold(120);
        Path()->ShowAddGold(10);
        world.Step(0.62); // the first coins nearly home, the last just leaving the burst
        engine::Canvas* canvas = Pool::Get<UIGroup>()->canvas.Get();
        ASSERT_NE(canvas, nullptr);
        // A point on each coin's face, beside its star: gold on screen.
        float offset = 0.5f * 48 * canvas->scaleFactor();
        int visible = 0, gold = 0;
        for (auto* c : Group()->ListCoin()) {
            if (!c->activeSelf()) continue;
            ++visible;
            engine::Vector2 s = canvas->CanvasToScreen({EffectCoinGroup::PositionOf(*c).x, EffectCoinGroup::PositionOf(*c).y});
            engine::Color px = screen->ReadPixel(static_cast<int>(s.x + offset), static_cast<int>(s.y));
            gold += px.r > 0.8f && px.g > 0.5f && px.r - px.b > 0.35f;
        }
        EXPECT_GE(visible, 5);
        EXPECT_GE(gold, visible / 2) << "coins overlap in flight, but what shows there is coin";
        if (const char* dir = std::getenv("KELVO_SCREENSHOT_DIR")) {
            auto path = std::filesystem::path(dir) / ("coins-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
            EXPECT_TRUE(screen->SavePng(path.string()));
        }
        world.Step(1.0);
        EXPECT_EQ(GoldText(), "120");
        world.Restart();
    }
}

TEST(CoinPath, WithoutCoinsAPayoutStillLandsAndTheCallersStepsStillRun) {
    TestWorld world;
    Pool::ClearAll();
    engine::SceneManager::Register("Bare", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Bare");
    int warnings = 0;
    int id = engine::Log::AddListener([&](const std::string& m, const std::string&, engine::LogType t, double) {
        warnings += t == engine::LogType::Warning && m.find("EffectCoin") == 0;
    });
    auto* path = engine::SceneObject::Create("Screen")->AddComponent<EffectCoinSetup>();
    std::vector<int> landed;
    bool then = false;
    path->ShowAddGold(7, [&](int v) { landed.push_back(v); }).AppendCallback([&] { then = true; });
    EXPECT_EQ(landed, std::vector<int>{7}) << "no coin effect in the scene: the gold lands at once";
    world.StepFrames(2);
    EXPECT_TRUE(then);

    // A group with no coin to copy flies nothing but keeps its timing.
    auto* group = engine::SceneObject::Create("Coins")->AddComponent<EffectCoinGroup>();
    group->LocateGroup();
    landed.clear();
    path->ShowAddGold(3, [&](int v) { landed.push_back(v); });
    path->ShowAddGold(3, [&](int v) { landed.push_back(v); });
    world.Step(1.2);
    EXPECT_EQ(landed, std::vector<int>{3}) << "the second cut the first off";
    EXPECT_TRUE(group->ListCoin().empty());
    engine::Log::RemoveListener(id);
    EXPECT_EQ(warnings, 3) << "one line each: no group, no template, no points";
    engine::Tweens::Clear();
    Pool::ClearAll();
}
