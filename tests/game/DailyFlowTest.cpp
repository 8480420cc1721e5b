// The daily puzzle through the real game scene: played beside the progression
// by taps, its par held against the taps (an undo takes none back), its prize
// paid on the first win of the day only, and back to the level it was started
// from, which has neither moved on nor been counted.
#include "support/TestWorld.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/GameConfig.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "game/flow/GameController.h"
#include "game/flow/TutorialController.h"
#include "analytics/ServiceData.h"
#include "scenes/GameScenes.h"
#include "services/ServicesController.h"
#include "ui/PlayAssist.h"
#include "ui/ScreenDaily.h"
#include "ui/ScreenInGame.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"
#include "ui/results/ResultScreens.h"
#include "wsp/BoardAnalysis.h"
#include "wsp/DailyDeal.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Clipboard.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Kelvo;
namespace S = Kelvo::WSP::Solver;

namespace {

constexpr int JAN_5_2027 = 20823;

class DailyFlow : public ::testing::Test {
protected:
    TestWorld world;
    std::string copied;
    int startLevel = 9;

    void SetUp() override {
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::Register("DailyTest", [this](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>()->m_IsDontDestroy = true;
            engine::SceneObject::Create("ServicesController", &root->transform())->AddComponent<ServicesController>();
            auto* data = engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
            data->SetGameConfig(GameConfig::Load());
            engine::SceneObject::Create("GameController", &root->transform())->AddComponent<GameController>()->startLevel = startLevel;
            engine::SceneObject::Create("UIController", &root->transform())->AddComponent<UIController>();
            engine::SceneObject::Create("TutorialController", &root->transform())->AddComponent<TutorialController>();
        });
        engine::SceneManager::LoadScene("DailyTest");
        world.StepFrames(5);
        ASSERT_TRUE(Board() && Board()->IsActive());
        Pool::Get<Kelvo::Game>()->isMultipleMove = true;
        // No interstitial between the win and its buttons.
        Controllers::Get<ServicesController>()->GetServiceData().isNoAds = true;
        engine::Clipboard::SetWriter([this](const std::string& text) {
            copied = text;
            return true;
        });
        ScreenDaily::deviceClock = [] { return std::int64_t{JAN_5_2027} * 86'400 + 3'600; };
    }
    void TearDown() override {
        engine::Clipboard::SetWriter(nullptr);
        ScreenDaily::deviceClock = nullptr;
    }

    static UIGroup* UI() { return Pool::Get<UIGroup>(); }
    static PlayAssist* Help() { return UI()->ScreenInGame()->assist.Get(); }
    static WSP::WaterSortPuzzle* Board() { return Pool::Get<WSP::WaterSortPuzzle>(); }
    static GamePlayGroup* Gameplay() { return Pool::Get<GamePlayGroup>(); }
    static PoolRef<PlayerSecret> Player() { return Pool::Get<PlayerSecret>(); }

    void Settle() {
        for (int i = 0; i < 2000 && Help()->IsThinking(); ++i) {
            world.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(Help()->IsThinking()) << "no par in time";
    }
    void Tap(WSP::Tube* t) {
        engine::Vector3 c = t->tubeHitBox->bounds().center;
        world.TapWorld(c.x, c.y);
    }
    void Move(WSP::Tube* from, WSP::Tube* to) {
        Tap(from);
        world.Step(0.3);
        Tap(to);
        world.Step(1.0);
    }
    /// The optimal plan from the board as it stands, played by taps.
    void PlayToWin() {
        WSP::BoardSnapshot snap = WSP::SnapshotBoard(*Board());
        S::ExactResult r = S::SolveExact(snap.position, snap.count);
        ASSERT_EQ(r.outcome, S::ExactOutcome::Solved);
        for (const S::Move& m : r.moves)
            Move(snap.tubes[static_cast<size_t>(m.fromTube)], snap.tubes[static_cast<size_t>(m.toTube)]);
        world.Step(2.0); // the win screen comes, its buttons after it
    }
    void StartDaily() {
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_DAILY, EventParam(Boxed(), Boxed(JAN_5_2027)));
        world.StepFrames(3);
        ASSERT_TRUE(Gameplay()->IsDaily());
        Settle();
    }
    void Continue() {
        ScreenLevelWin* win = UI()->ScreenLevelWin();
        ASSERT_TRUE(win->IsShow && win->btnNoThanks && win->btnNoThanks->sceneObject().activeInHierarchy());
        win->btnNoThanks->onClick.Invoke();
        world.Step(3.0);
    }
};

} // namespace

TEST_F(DailyFlow, AWinAtParIsPerfectPaysOnceAndTheLevelWaits) {
    const int level = Player()->GetLevelModePlayInfo("NORMAL").level;
    const int tracking = Player()->GetLevelModePlayInfo("NORMAL").levelTracking;
    const int countPlay = Player()->GetLevelModePlayInfo("NORMAL").countPlayLevel;

    // The day the popup offers is the day dealt on the board.
    UI()->ShowScreen(UI()->ScreenDaily());
    world.StepFrames(2);
    ASSERT_EQ(UI()->ScreenDaily()->shownDay(), JAN_5_2027);
    UI()->ScreenDaily()->btnPlay->onClick.Invoke();
    world.StepFrames(3);
    ASSERT_TRUE(Gameplay()->IsDaily());
    Settle();
    const WSP::DailyLevel deal = WSP::DailyDeal::Deal(JAN_5_2027);
    EXPECT_EQ(Board()->levelData, deal.levelData);
    EXPECT_EQ(Help()->par(), deal.par);
    EXPECT_EQ(UI()->ScreenInGame()->textLevel->text, "Daily 2027-01-05");

    const int gold = Player()->gold;
    PlayToWin();
    ScreenLevelWin* win = UI()->ScreenLevelWin();
    ASSERT_TRUE(win->IsShow);
    EXPECT_TRUE(win->summary.perfect);
    EXPECT_EQ(win->summary.taps, *deal.par);
    EXPECT_EQ(win->numberGoldAdd, ScreenLevelWin::DAILY_PRIZE_GOLD);
    EXPECT_EQ(win->textPar->text, "Perfect \xE2\x80\x94 par " + std::to_string(*deal.par) + "!");
    win->btnShare->onClick.Invoke();
    EXPECT_EQ(copied, "Kelvo daily 2027-01-05 \xE2\x80\x94 " + std::to_string(*deal.par) + " taps (par " +
                          std::to_string(*deal.par) + ") \xE2\x98\x85 streak 1");
    Continue();
    EXPECT_EQ(Player()->gold, gold + ScreenLevelWin::DAILY_PRIZE_GOLD);

    const PlayerStats& stats = Player()->stats;
    EXPECT_EQ(stats.winsDaily, 1);
    EXPECT_EQ(stats.winsBallSort, 0);
    EXPECT_EQ(stats.perfectWins, 1);
    EXPECT_EQ(stats.dailyStreak, 1);
    EXPECT_EQ(stats.dailyLastDay, JAN_5_2027);
    EXPECT_EQ(stats.totalTaps, *deal.par);
    // Back on the level the daily was started from: not moved on, and its start not counted as another level.
    EXPECT_FALSE(Gameplay()->IsDaily());
    EXPECT_EQ(Player()->GetLevelModePlayInfo("NORMAL").level, level);
    EXPECT_EQ(Player()->GetLevelModePlayInfo("NORMAL").levelTracking, tracking);
    EXPECT_GE(Player()->GetLevelModePlayInfo("NORMAL").countPlayLevel, countPlay);
    EXPECT_EQ(Board()->currentLevel, level);
    EXPECT_EQ(UI()->ScreenInGame()->textLevel->text, "Level " + std::to_string(level));
}

TEST_F(DailyFlow, UndoTakesNoTapOffParAndASecondWinOfTheDayPaysNothing) {
    StartDaily();
    PlayToWin();
    Continue();
    const int gold = Player()->gold;

    StartDaily();
    const int par = *Help()->par();
    // One tap out and taken back: the move count is where it started, the taps are not.
    WSP::BoardSnapshot snap = WSP::SnapshotBoard(*Board());
    const S::ExactResult r = S::SolveExact(snap.position, snap.count);
    ASSERT_EQ(r.outcome, S::ExactOutcome::Solved);
    Move(snap.tubes[static_cast<size_t>(r.moves[0].fromTube)], snap.tubes[static_cast<size_t>(r.moves[0].toTube)]);
    Board()->UndoLastMove();
    world.Step(1.0);
    EXPECT_EQ(Help()->movesMade(), 0);
    EXPECT_EQ(Help()->tapsMade(), 1);
    PlayToWin();
    ScreenLevelWin* win = UI()->ScreenLevelWin();
    ASSERT_TRUE(win->IsShow);
    EXPECT_EQ(Help()->movesMade(), par);
    EXPECT_EQ(win->summary.taps, par + 1);
    EXPECT_FALSE(win->summary.perfect);
    EXPECT_FALSE(win->summary.dailyPrize);
    EXPECT_EQ(win->numberGoldAdd, 0);
    EXPECT_FALSE(win->btnRewardAdsGold->sceneObject().activeSelf()) << "nothing to double";
    Continue();
    EXPECT_EQ(Player()->gold, gold);
    EXPECT_EQ(Player()->stats.winsDaily, 2);
    EXPECT_EQ(Player()->stats.perfectWins, 1);
    EXPECT_EQ(Player()->stats.dailyStreak, 1);
}

// The ball-sort tutorial of level 2 teaches that level; it neither follows the
// player into the daily nor is lost for the level waiting behind it.
class DailyOverTutorial : public DailyFlow {
protected:
    DailyOverTutorial() { startLevel = 2; }
};

TEST_F(DailyOverTutorial, TheDailyHidesTheTutorialAndTheLevelBringsItBack) {
    auto* tutorial = Controllers::Get<TutorialController>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->running(), TutorialController::Kind::BallSort);
    engine::SceneObject* panel = UI()->ScreenInGame()->tutorialSSP.Get();
    ASSERT_NE(panel, nullptr);
    world.Step(1.0);
    ASSERT_TRUE(panel->activeInHierarchy());

    StartDaily();
    world.Step(1.0);
    EXPECT_EQ(tutorial->running(), TutorialController::Kind::None);
    EXPECT_FALSE(panel->activeInHierarchy()) << "the tutorial's words stayed on the daily board";

    PlayToWin();
    Continue();
    ASSERT_FALSE(Gameplay()->IsDaily());
    EXPECT_EQ(tutorial->running(), TutorialController::Kind::BallSort);
}
