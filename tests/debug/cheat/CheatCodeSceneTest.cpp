// The panel in the real scenes: its cheats change the game, the resets reset
// everything, the gesture opens it and the game hears no tap while it is open.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "services/ABTestController.h"
#include "analytics/ServiceData.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/ICheatCodePanel.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "debug/cheat/CheatCode.h"
#include "debug/cheat/CheatCodeController.h"
#include "game/GameMode.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "services/ServicesController.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kelvo;

namespace {

class CheatScene : public ::testing::Test {
protected:
    TestWorld world;
    std::vector<std::string> pushed;

    void Boot() {
        pushed.clear();
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::CONTROLLER_SCENE);
        // The switches stay as made here: no AB test draws over them.
        if (auto* ab = engine::FindFirstObjectOfType<ABTestController>()) ab->sceneObject().SetActive(false);
        ServicesController* services = Controllers::Get<ServicesController>();
        ASSERT_NE(services, nullptr);
        services->onPushEvent = [this](const std::string& name) { pushed.push_back(name); };
        world.Step(1.5);
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(Pool::Get<GamePlayGroup>() && Pool::Get<GamePlayGroup>()->IsInGame());
    }
    static CheatCode* Panel() { return dynamic_cast<CheatCode*>(CheatCodes::Panel()); }
    static PlayerSecret& P() { return *Pool::Get<PlayerSecret>(); }
    static int NormalLevel() { return P().GetLevelModePlayInfo(std::string(GameMode::NORMAL)).level; }
    void Press(const std::string& label, const std::string& typed = {}) {
        CheatCodeParam* p = Panel()->GetCheatCodeParam(label);
        ASSERT_NE(p, nullptr) << label;
        if (!typed.empty() || !p->inputParams.empty()) p->inputParams.at(0).value = typed;
        Panel()->QueuePress(p->id);
        world.StepFrames(1); // run after the frame, as a press on the drawn panel is
    }
    void Unlock() {
        Panel()->passwordText = Panel()->CurrentCode();
        Panel()->OnPasswordChanged();
        ASSERT_EQ(Panel()->state(), ShowCheatCodeState::ShowCheatCode);
    }
};

} // namespace

TEST_F(CheatScene, TheLevelSearchShowsTheLevelCheatsOnly) {
    Boot();
    Panel()->searchText = "level";
    std::vector<std::string> shown;
    for (const CheatCodeParam* p : Panel()->VisibleEntries()) shown.push_back(p->buttonText);
    EXPECT_EQ(shown, (std::vector<std::string>{"Set Level", "Set Level Boss", "Set LEVEL_WIN", "Set LEVEL_LOSE"}));
}

TEST_F(CheatScene, SetLevelTakesOnlyAWholeLevelNumberAndStartsIt) {
    Boot();
    const int before = NormalLevel();
    LogCapture log;
    for (const char* bad : {"0", "-4", "12abc", " ", "7.5"}) {
        SCOPED_TRACE(bad);
        Press("Set Level", bad);
        EXPECT_EQ(NormalLevel(), before);
    }
    EXPECT_TRUE(log.Has("nothing changed"));

    Press("Set Level", " 7 ");
    world.StepFrames(2);
    EXPECT_EQ(NormalLevel(), 7);
    EXPECT_EQ(P().specialMode.level, 7);
    auto* balls = Pool::Get<WSP::WaterSortPuzzle>();
    ASSERT_TRUE(balls && balls->IsActive());
    EXPECT_EQ(balls->currentLevel, 7) << "the new game plays the level set";

    Press("Set Gold", "-5");
    EXPECT_EQ(P().gold, 0);
    Press("Set Gold", "250");
    EXPECT_EQ(P().gold, 250);
}

TEST_F(CheatScene, SetLevelWinWinsTheLevelBeingPlayedOnce) {
    Boot();
    const int before = NormalLevel();
    CheatCodeParam* win = Panel()->GetCheatCodeParam("Set LEVEL_WIN");
    ASSERT_NE(win, nullptr);
    Panel()->QueuePress(win->id);
    Panel()->QueuePress(win->id);
    world.StepFrames(1);
    EXPECT_TRUE(Pool::Get<GamePlayGroup>()->IsWin());
    EXPECT_EQ(NormalLevel(), before + 1) << "two presses win once";
    Press("Set LEVEL_WIN");
    EXPECT_EQ(NormalLevel(), before + 1);
}

TEST_F(CheatScene, ToggleNoAdsSwitchesBothAdSwitches) {
    Boot();
    ServiceData& data = Controllers::Get<ServicesController>()->GetServiceData();
    Press("Toggle NoAds");
    EXPECT_TRUE(data.isNoAds);
    EXPECT_TRUE(data.isNoAdsReward);
    EXPECT_NE(Panel()->GetCheatCodeParam("NoAds: True"), nullptr);
    Press("NoAds: True");
    EXPECT_FALSE(data.isNoAds || data.isNoAdsReward);
}

TEST_F(CheatScene, OpeningReportsToAnalyticsAndAddsTheGameSwitches) {
    Boot();
    Panel()->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
    EXPECT_EQ(std::count(pushed.begin(), pushed.end(), "open_cheat"), 1);
    EXPECT_NE(Panel()->GetCheatCodeParam("Toggle Game Params"), nullptr);
    Unlock();
    EXPECT_EQ(std::count(pushed.begin(), pushed.end(), "unlock_cheat"), 1);
    // A switch changed through the panel is applied by the AB listeners.
    Press("Game/isHaveShop: False");
    EXPECT_TRUE(Pool::Get<Game>()->isHaveShop);
}

TEST_F(CheatScene, TheGestureOpensThePanelAndTheGameHearsNoTapWhileItIsOpen) {
    Boot();
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    for (int i = 0; i < Panel()->settings()->longTapRun; ++i) world.TapScreen(w - 5, 5);
    ASSERT_EQ(Panel()->state(), ShowCheatCodeState::ShowPasswordInput);
    Unlock();
    Press("Set Level", "3"); // a ball-sort level: a new player starts on screws
    world.StepFrames(3);

    auto* balls = Pool::Get<WSP::WaterSortPuzzle>();
    ASSERT_TRUE(balls && !balls->listTube.empty());
    WSP::Tube* tube = nullptr;
    for (WSP::Tube* t : balls->listTube)
        if (!t->listBall.empty()) tube = t;
    ASSERT_NE(tube, nullptr);
    const engine::Vector3 at = tube->transform().position();
    world.TapWorld(at.x, at.y);
    world.StepFrames(2);
    EXPECT_EQ(balls->currentBall, nullptr) << "the open panel kept the tap from the board";

    Panel()->SetCheatCodeState(ShowCheatCodeState::Hide);
    world.TapWorld(at.x, at.y);
    world.StepFrames(2);
    EXPECT_NE(balls->currentBall, nullptr) << "once closed, the board hears taps again";

    // Unlocked for the process: a short run opens the panel itself.
    for (int i = 0; i < Panel()->settings()->shortTapRun; ++i) world.TapScreen(5, h - 5);
    EXPECT_EQ(Panel()->state(), ShowCheatCodeState::ShowCheatCode);
}

TEST_F(CheatScene, ResetDeletesBothRecordsAndNoSaveWritesThemBack) {
    Boot();
    Press("Set Gold", "250");
    Controllers::Get<ServicesController>()->SetRevAllAd(3.5f);
    engine::PlayerPrefs::SetInt("ADJUST_SAND_BOX", 1);
    world.StepFrames(2);
    Controllers::Get<ServicesController>()->SaveData();

    Press(CheatCode::RESET_LABEL);
    EXPECT_TRUE(Pool::Get<Game>()->isDebugReset);
    world.StepFrames(3); // the quit notices run; every save path stands aside
    EXPECT_TRUE(world.app().isQuitting());

    world.Restart();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ADJUST_SAND_BOX")) << "every key went";
    Boot();
    EXPECT_EQ(P().gold, 0);
    EXPECT_EQ(P().session, 1) << "a new install";
    // Only what the ads of this new run have earned since.
    EXPECT_LT(Controllers::Get<ServicesController>()->GetRevAllAd(), 1.f) << "the services' record went too";
}

TEST_F(CheatScene, ResetKeepingTheAbTestEmptiesOnlyThePlayerRecord) {
    Boot();
    Press("Set Gold", "250");
    engine::PlayerPrefs::SetInt("ADJUST_SAND_BOX", 1);
    world.StepFrames(2);
    Controllers::Get<ServicesController>()->SaveData();

    Press(CheatCode::RESET_SAME_AB_LABEL);
    world.StepFrames(3);
    EXPECT_TRUE(world.app().isQuitting());

    world.Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ADJUST_SAND_BOX", 0), 1) << "the plain store survives";
    Boot();
    EXPECT_EQ(P().gold, 0);
}

TEST_F(CheatScene, SetLevelBossPlaysThatBossLevelNext) {
    Boot();
    Press("Set Level", "7");
    world.StepFrames(2);
    Press("Set Level Boss", "3");
    world.StepFrames(2);
    EXPECT_EQ(P().bossMode.level, 3);
    EXPECT_EQ(P().bossMode.levelUnlock, 7) << "opened at the current normal level";
    EXPECT_EQ(P().gameMode, std::string(GameMode::BOSS));
}

TEST_F(CheatScene, TheEditorArrowKeysStepTheLevelButNeverBelowOneNorPastAWin) {
    Boot();
    auto* controller = Controllers::Get<CheatCodeController>();
    ASSERT_NE(controller, nullptr);
    Press("Set Level", "2");
    world.StepFrames(2);
    controller->StepLevel(-1);
    world.StepFrames(2);
    controller->StepLevel(-1);
    world.StepFrames(2);
    EXPECT_EQ(NormalLevel(), 1);
    controller->StepLevel(+1);
    world.StepFrames(2);
    EXPECT_EQ(NormalLevel(), 2);

    Press("Set LEVEL_WIN");
    ASSERT_TRUE(Pool::Get<GamePlayGroup>()->IsWin());
    const int won = NormalLevel();
    controller->StepLevel(+1);
    EXPECT_EQ(NormalLevel(), won) << "no level up over a won level";
}
