// The game flow through the real scenes: the controller scene loads a game
// scene, each new game picks its mode and builds its level, and wins and
// losses move the records on. The puzzles' own win report is raised as they
// raise it.
#include "support/TestWorld.h"

#include "analytics/AdjustAnalyticEventConfig.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "analytics/ABTestController.h"
#include "data/PlayerSecret.h"
#include "game/ComboCounter.h"
#include "game/GameMode.h"
#include "game/GamePlayGroup.h"
#include "game/flow/GameController.h"
#include "game/flow/TutorialController.h"
#include "scenes/GameScenes.h"
#include "services/ServicesConfig.h"
#include "services/ServicesController.h"
#include "ssp/Screw.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/ScreenInGame.h"
#include "ui/TutorialPanel.h"
#include "ui/UIGroup.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Kelvo;
using G = EventList::GamePlay;

namespace {

class GameFlow : public ::testing::Test {
protected:
    TestWorld world;
    std::vector<std::string> pushed;

    /// The controller scene as `kelvo play` starts it, with the switches and the
    /// record adjusted after they are loaded and before the first game.
    void Boot(const std::function<void(Game&)>& switches = {}, const std::function<void(PlayerSecret&)>& player = {},
              const std::function<void(AdjustAnalyticEventConfig&)>& table = {}) {
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::CONTROLLER_SCENE);
        // The switches a test gives stand in for what the AB tests would apply.
        if (auto* ab = engine::FindFirstObjectOfType<ABTestController>()) ab->sceneObject().SetActive(false);
        if (switches) switches(*Pool::Get<Game>());
        if (player) player(*Pool::Get<PlayerSecret>());
        ServicesController* services = Controllers::Get<ServicesController>();
        ASSERT_NE(services, nullptr);
        services->onPushEvent = [this](const std::string& name) { pushed.push_back(name); };
        if (table) {
            if (!services->config->adjustEventConfig)
                services->config->adjustEventConfig = std::make_shared<AdjustAnalyticEventConfig>();
            table(*services->config->adjustEventConfig);
        }
        world.StepFrames(3);
    }
    static void Raise(std::string_view event, EventParam param = {}) { EventController::RaiseEvent(event, param); }
    static PlayerSecret& P() { return *Pool::Get<PlayerSecret>(); }
    static LevelModePlayInfo& Normal() { return P().GetLevelModePlayInfo("NORMAL"); }
    static GamePlayGroup* Group() { return Pool::Get<GamePlayGroup>(); }
    static SSP::ScrewSortPuzzle* Screws() { return Pool::Get<SSP::ScrewSortPuzzle>(); }
    static WSP::WaterSortPuzzle* Balls() { return Pool::Get<WSP::WaterSortPuzzle>(); }
    static TutorialController* Tutorial() { return Controllers::Get<TutorialController>(); }
    bool Pushed(const std::string& name) const { return std::count(pushed.begin(), pushed.end(), name) > 0; }
    /// "ssp 5" or "wsp 6": the puzzle that is shown and its level.
    static std::string Shown() {
        if (Screws() && Screws()->IsActive()) return "ssp " + std::to_string(Screws()->currentLevel);
        if (Balls() && Balls()->IsActive()) return "wsp " + std::to_string(Balls()->currentLevel);
        return "none";
    }
    void NewGame() {
        Raise(G::NEW_GAME);
        world.StepFrames(1);
    }
};

void BossAndSpecial(Game& g) {
    g.isHaveBossLevel = true;
    g.isHaveSpecialLevel = true;
}

} // namespace

TEST_F(GameFlow, NewPlayersFirstLevelIsTheFirstBossLevelAndCountsAsNormalLevelOne) {
    Boot(BossAndSpecial);
    EXPECT_EQ(P().gameMode, std::string(GameMode::BOSS));
    EXPECT_EQ(Shown(), "ssp 1");
    EXPECT_TRUE(Group()->IsInGame());
    EXPECT_TRUE(Pushed("play_boss_level"));
    EXPECT_TRUE(Pushed("play_level")) << "the first boss level reports as a normal level";
    EXPECT_EQ(Normal().levelTracking, 1);

    Raise(G::LEVEL_WIN);
    EXPECT_TRUE(Group()->IsWin());
    EXPECT_EQ(Normal().level, 2);
    EXPECT_EQ(P().bossMode.level, 2);
    EXPECT_EQ(P().bossMode.levelUnlock, 5);
    EXPECT_TRUE(GameMode::IsEmpty(P().gameMode));
    EXPECT_TRUE(Pushed("end_boss_level") && Pushed("game_over"));

    NewGame();
    EXPECT_EQ(P().gameMode, std::string(GameMode::NORMAL));
    EXPECT_EQ(Shown(), "wsp 2");
}

TEST_F(GameFlow, StartingAtLevelOneIsTheNewPlayersStartWithTheFirstBonusLevelAndItsTutorial) {
    // `kelvo play --level 1`, on a fresh folder and on a player's folder further on.
    for (int stored : {1, 30}) {
        SCOPED_TRACE("stored level " + std::to_string(stored));
        world.Restart();
        Boot([](Game& g) { g.isHaveBossLevel = true; },
             [stored](PlayerSecret& p) {
                 if (stored > 1) p.CheatSetLevel(stored);
                 engine::FindFirstObjectOfType<GameController>()->startLevel = 1;
             });
        EXPECT_EQ(P().gameMode, std::string(GameMode::BOSS));
        EXPECT_EQ(Shown(), "ssp 1");
        EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::ScrewSort);
        Raise(G::LEVEL_WIN);
        EXPECT_EQ(Normal().level, 2);
        EXPECT_EQ(P().bossMode.level, 2);
        EXPECT_EQ(P().bossMode.levelUnlock, 5);
        NewGame();
        EXPECT_EQ(Shown(), "wsp 2");
        EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::BallSort);
    }
}

TEST_F(GameFlow, ABossLevelIsPlayedBeforeNormalLevelFiveAndTheNextUnlocksAtTen) {
    Boot(BossAndSpecial, [](PlayerSecret& p) { p.CheatSetLevel(5); });
    EXPECT_EQ(P().gameMode, std::string(GameMode::BOSS));
    EXPECT_EQ(Shown(), "ssp 5") << "a boss level is the screw-sort level numbered as the normal level";
    Raise(G::LEVEL_WIN);
    EXPECT_EQ(P().bossMode.levelUnlock, 10);
    EXPECT_EQ(Normal().level, 5);
    NewGame();
    EXPECT_EQ(P().gameMode, std::string(GameMode::NORMAL));
    EXPECT_EQ(Shown(), "wsp 5");
}

TEST_F(GameFlow, SpecialSlotEightIsPlayedOnceAndNormalLevelEightFollows) {
    Boot([](Game& g) { g.isHaveSpecialLevel = true; }, [](PlayerSecret& p) { p.CheatSetLevel(8); });
    EXPECT_EQ(P().gameMode, std::string(GameMode::SPECIAL));
    ASSERT_TRUE(Balls()->IsActive());
    EXPECT_NE(Balls()->customLevel, nullptr) << "the hand-made level of the slot";
    EXPECT_EQ(P().specialMode.levelTracking, 1);
    EXPECT_TRUE(Pushed("play_special_level"));
    EXPECT_FALSE(Pushed("play_level")) << "a special level sends its own start event only";

    Raise(G::LEVEL_WIN);
    EXPECT_EQ(P().specialMode.level, 9);
    EXPECT_EQ(Normal().level, 8);
    EXPECT_TRUE(Pushed("end_special_level"));
    NewGame();
    EXPECT_EQ(P().gameMode, std::string(GameMode::NORMAL));
    EXPECT_EQ(Shown(), "wsp 8");
    EXPECT_EQ(Balls()->customLevel, nullptr);
}

TEST_F(GameFlow, WithoutBossOrCompanionScrewSortStandsInForLevelOneAndEveryFifth) {
    Boot();
    EXPECT_EQ(P().gameMode, std::string(GameMode::NORMAL));
    EXPECT_EQ(Shown(), "ssp 1");
    const std::vector<std::pair<int, std::string>> cases = {
        {5, "ssp 5"}, {2, "wsp 2"}, {10, "ssp 10"}, {6, "wsp 6"}, {15, "ssp 15"}, {16, "wsp 16"}};
    for (const auto& [level, shown] : cases) {
        SCOPED_TRACE(level);
        Group()->SetPlayerData([level](PlayerSecret& p) {
            p.CheatSetLevel(level);
            p.gameMode = std::string();
        });
        NewGame();
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(P().gameMode, std::string(GameMode::NORMAL));
    }
}

TEST_F(GameFlow, ALevelTrackedAsZeroCountsAsRound) {
    Boot();
    EXPECT_EQ(P().GetLevelTracking(), 0);
    EXPECT_TRUE(Pushed("play_level_0"));
    EXPECT_TRUE(Pushed("play_level_first_time"));

    for (int round : {0, 1, 9, 10, 20, 90, 100, 300, 1000, 20000}) EXPECT_TRUE(GameController::IsRoundNumber(round)) << round;
    for (int other : {11, 15, 101, 110, 1001, -1}) EXPECT_FALSE(GameController::IsRoundNumber(other)) << other;
}

TEST_F(GameFlow, ConfiguredLevelsAndInterstitialCountsSendTheirEvents) {
    Boot({}, {}, [](AdjustAnalyticEventConfig& t) {
        t.listData.clear(); // only these rows, not the shipped table's
        for (const char* name : {"play_level_first_time_0", "inter_3", "rev_inter_4", "complete_level_first_time_1"}) {
            AdjustAnalyticEventConfig::Param row;
            row.gameEvent = name;
            t.listData.push_back(row);
        }
    });
    ASSERT_EQ(Controllers::Get<GameController>()->ListEventInterAdjust(), std::vector<int>{3});
    EXPECT_TRUE(Pushed("play_level_first_time_0"));
    Raise(G::LEVEL_WIN);
    EXPECT_TRUE(Pushed("complete_level_first_time_1")) << "by the normal level's own number";

    pushed.clear();
    Raise(EventList::Service::PUSH_SHOW_INTER, EventParam(Boxed(), Boxed(int64_t{4})));
    Raise(EventList::Service::PUSH_SHOW_INTER, EventParam(Boxed(), Boxed(std::string("3"))));
    Raise(EventList::Service::PUSH_SHOW_INTER, EventParam());
    EXPECT_TRUE(pushed.empty()) << "a count not listed, a text and no payload are ignored";
    Raise(EventList::Service::PUSH_SHOW_INTER, EventParam(Boxed(), Boxed(int64_t{3})));
    EXPECT_EQ(pushed, std::vector<std::string>{"inter_3"});
}

TEST_F(GameFlow, ALostBossLevelIsPlayedAgain) {
    Boot(BossAndSpecial);
    Raise(G::LEVEL_LOSE);
    EXPECT_EQ(Group()->gameState(), GameState::Lose);
    EXPECT_EQ(P().gameMode, std::string(GameMode::BOSS));
    NewGame();
    EXPECT_EQ(P().gameMode, std::string(GameMode::BOSS));
    EXPECT_EQ(Shown(), "ssp 1");
    EXPECT_EQ(P().bossMode.level, 1);
}

TEST_F(GameFlow, ACustomLevelRunLoadsNoSceneAndOnlyStampsAndReports) {
    Boot([](Game& g) { g.isCustomLevel = true; });
    world.StepFrames(3);
    EXPECT_EQ(Group(), nullptr) << "no game scene was loaded";
    EXPECT_TRUE(pushed.empty() || !Pushed("play_level"));
    const LocalDateTime before = Pool::Get<Game>()->timeStartLevel;
    Raise(G::NEW_GAME_NORMAL);
    EXPECT_TRUE(Pushed("play_level"));
    EXPECT_NE(Pool::Get<Game>()->timeStartLevel, before);
    EXPECT_EQ(P().gameMode, std::string(GameMode::NORMAL));
}

TEST_F(GameFlow, AWinIsCountedOnceWhateverReportsItAgain) {
    Boot();
    Raise(G::LEVEL_WIN);
    Raise(G::LEVEL_SKIP); // a skip's reward landing after the natural win
    Raise(G::LEVEL_WIN);
    EXPECT_EQ(Normal().level, 2);

    NewGame();
    Raise(G::LEVEL_SKIP);
    EXPECT_TRUE(Group()->IsWin());
    Raise(G::LEVEL_WIN); // the board finishing under the skip
    EXPECT_EQ(Normal().level, 3);
    EXPECT_EQ(std::count(pushed.begin(), pushed.end(), "game_over"), 2);
}

TEST_F(GameFlow, AWonLevelIsSavedAndARestartedRunContinuesAfterIt) {
    Boot();
    Raise(G::LEVEL_WIN);
    world.StepFrames(2);
    world.Restart();
    Boot();
    EXPECT_EQ(Normal().level, 2);
    EXPECT_EQ(Shown(), "wsp 2");
    EXPECT_EQ(P().session, 2);
}

TEST_F(GameFlow, TheBossProgressFollowsTheRecordRules) {
    Boot();
    struct Case {
        int bossLevel, normalLevel, wantNormal, wantBoss, wantUnlock;
    };
    for (const Case c : {Case{1, 1, 2, 2, 5}, Case{3, 10, 10, 4, 15}, Case{2, 7, 7, 3, 10}}) {
        SCOPED_TRACE(c.normalLevel);
        Group()->SetPlayerData([c](PlayerSecret& p) {
            p.bossMode.level = c.bossLevel;
            p.GetLevelModePlayInfo("NORMAL").level = c.normalLevel;
            p.gameMode = std::string(GameMode::BOSS);
        });
        Group()->SetNextBossLevel();
        EXPECT_EQ(Normal().level, c.wantNormal);
        EXPECT_EQ(P().bossMode.level, c.wantBoss);
        EXPECT_EQ(P().bossMode.levelUnlock, c.wantUnlock);
        EXPECT_TRUE(GameMode::IsEmpty(P().gameMode));
        EXPECT_EQ(P().level, c.wantNormal) << "the legacy field mirrors the normal level";
    }
}

TEST_F(GameFlow, TheGiftBoxOpensAfterNormalLevelSixWithOrWithoutAFeatureList) {
    Boot();
    // The scene's authored list opens the features where the fallback would.
    for (bool authored : {true, false}) {
        SCOPED_TRACE(authored ? "authored list" : "no list");
        if (!authored) Group()->featureRewardItems.clear();
        EXPECT_EQ(Group()->featureRewardItems.empty(), !authored);
        Normal().level = 6;
        EXPECT_FALSE(Group()->IsHaveGiftBox());
        Normal().level = 7;
        EXPECT_TRUE(Group()->IsHaveGiftBox());
        Normal().level = 3;
        EXPECT_FALSE(Group()->IsHaveAddTube());
        Normal().level = 4;
        EXPECT_TRUE(Group()->IsHaveAddTube());
    }
    Group()->featureRewardItems = {{"gift-box", 3}, {"add-tube", 9}};
    Normal().level = 3;
    EXPECT_TRUE(Group()->IsHaveGiftBox());
    EXPECT_FALSE(Group()->IsHaveAddTube());
}

TEST_F(GameFlow, TheSkinsFollowTheSwitches) {
    struct Case {
        bool reskin;
        int version;
        bool shop, companion;
        const char* scene;
    };
    for (const Case c : {Case{false, 0, false, false, "Game-Skin-1"}, Case{true, 2, true, true, "Game-Skin-2"},
                         Case{true, 3, false, false, "Game-Skin-3"}, Case{false, 0, true, false, "Game-Skin-4"},
                         Case{false, 0, true, true, "Game-Skin-5"}}) {
        Game g;
        g.isReskinVallor = c.reskin;
        g.versionReskinVallor = c.version;
        g.isHaveShop = c.shop;
        g.isHaveCompanion = c.companion;
        EXPECT_EQ(GameController::ChooseGameScene(g), c.scene);
    }
    Boot([](Game& g) { g.isHaveShop = true; });
    EXPECT_NE(engine::SceneManager::GetSceneByName("Game-Skin-4"), nullptr);
    EXPECT_EQ(Shown(), "ssp 1") << "every skin plays by the same rules";
}

TEST_F(GameFlow, EverySkinSceneHasItsOwnFrameHeaderAndButtons) {
    struct Look {
        std::string scene;
        engine::Color frame, header, button;
        float frameRadius = 0, headerRadius = 0, buttonRadius = 0;
    };
    const std::function<void(Game&)> skins[] = {
        [](Game&) {},
        [](Game& g) { g.isReskinVallor = true, g.versionReskinVallor = 2; },
        [](Game& g) { g.isReskinVallor = true, g.versionReskinVallor = 3; },
        [](Game& g) { g.isHaveShop = true; },
        [](Game& g) { g.isHaveShop = g.isHaveCompanion = true; },
    };
    std::vector<Look> looks;
    for (const auto& skin : skins) {
        Boot(skin);
        world.StepFrames(2); // the buttons take their style
        Look look;
        look.scene = GameController::ChooseGameScene(*Pool::Get<Game>());
        auto* ui = &Pool::Get<UIGroup>()->sceneObject();
        for (engine::Image* image : ui->GetComponentsInChildren<engine::Image>(true)) {
            const std::string& name = image->sceneObject().name;
            if (name == "MainPanel" && look.frameRadius == 0) look.frame = image->color, look.frameRadius = image->cornerRadius;
            if (name == "Header" && look.headerRadius == 0) look.header = image->color, look.headerRadius = image->cornerRadius;
        }
        for (engine::Button* b : ui->GetComponentsInChildren<engine::Button>(true))
            if (b->styleName() == "Button.Primary" && b->targetGraphic && look.buttonRadius == 0)
                look.button = b->targetGraphic->color, look.buttonRadius = b->targetGraphic->cornerRadius;
        ASSERT_GT(look.frameRadius * look.headerRadius * look.buttonRadius, 0) << look.scene;
        looks.push_back(look);
    }
    auto same = [](engine::Color a, engine::Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.05f;
    };
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            SCOPED_TRACE(looks[i].scene + " against " + looks[j].scene);
            EXPECT_NE(looks[i].scene, looks[j].scene);
            EXPECT_FALSE(same(looks[i].frame, looks[j].frame) && looks[i].frameRadius == looks[j].frameRadius) << "frame";
            EXPECT_FALSE(same(looks[i].header, looks[j].header)) << "header";
            EXPECT_FALSE(same(looks[i].button, looks[j].button) && looks[i].buttonRadius == looks[j].buttonRadius) << "button";
        }
    std::string unreadable;
    for (const std::string& style : engine::UiTheme::Current().unreadableText()) unreadable += style + "; ";
    EXPECT_EQ(unreadable, "") << "every skin's text reads on its face";
}

// ---- tutorial

TEST_F(GameFlow, TheScrewTutorialPointsAtAScrewThatFitsTheEmptyHoleAndThenAtThatHole) {
    Boot();
    ASSERT_EQ(Tutorial()->running(), TutorialController::Kind::ScrewSort);
    auto [from, to] = TutorialController::ScrewTutorialHoles();
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    SSP::ScrewSortPuzzle* board = Screws();
    SSP::ScrewHole* empty = board->ListHole()[to];
    SSP::Screw* lesson = nullptr;
    for (SSP::Screw* s : board->ListScrew()) {
        EXPECT_NE(s->hole.Get(), empty) << "the hole pointed at last is empty";
        if (s->hole.Get() == board->ListHole()[from]) lesson = s;
        else EXPECT_FALSE(s->isCanMove) << "only the lesson's screw moves";
    }
    ASSERT_NE(lesson, nullptr);
    EXPECT_TRUE(lesson->isCanMove);
    EXPECT_EQ(lesson->length, empty->length) << "the lesson's move can be made";

    world.TapWorld(lesson->boxCollider2D->bounds().center.x, lesson->boxCollider2D->bounds().center.y);
    world.Step(0.3);
    EXPECT_TRUE(empty->isCanMove);
    world.TapWorld(empty->boxCollider2D->bounds().center.x, empty->boxCollider2D->bounds().center.y);
    world.Step(0.5);
    EXPECT_EQ(lesson->hole.Get(), empty);
    EXPECT_TRUE(lesson->IsFitHole());
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::None);
    for (SSP::Screw* s : board->ListScrew()) EXPECT_TRUE(s->isCanMove) << "the board is free again";
}

TEST_F(GameFlow, ATapWhereTheHandsFingerPointsMakesTheScrewLessonsMoves) {
    Boot();
    ASSERT_EQ(Tutorial()->running(), TutorialController::Kind::ScrewSort);
    engine::SceneObject* hand = Group()->tutorialHand.Get();
    // The finger points up from the top of the picture, where a player taps.
    auto tapFingertip = [&] {
        const engine::Bounds drawn = hand->GetComponent<engine::SpriteRenderer>()->bounds();
        world.TapWorld(drawn.center.x, drawn.max().y - 0.1f);
    };
    auto [from, to] = TutorialController::ScrewTutorialHoles();
    // Wherever the hand is on its way up and down.
    world.Step(0.2);
    tapFingertip();
    world.Step(0.4);
    ASSERT_TRUE(Screws()->currentScrew) << "the screw pointed at is lifted";
    EXPECT_EQ(Screws()->currentScrew->hole.Get(), Screws()->ListHole()[from]);
    world.Step(0.7);
    tapFingertip();
    world.Step(0.6);
    EXPECT_FALSE(Screws()->currentScrew);
    SSP::Screw* moved = nullptr;
    for (SSP::Screw* s : Screws()->ListScrew())
        if (s->hole.Get() == Screws()->ListHole()[to]) moved = s;
    EXPECT_NE(moved, nullptr) << "it went into the hole pointed at";
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::None);
}

TEST_F(GameFlow, TheBallTutorialStartsAfreshOnARetryAndNotAtLevelThree) {
    Boot([](Game& g) { g.isHaveBossLevel = true; }, [](PlayerSecret& p) { p.CheatSetLevel(2); });
    ASSERT_EQ(Shown(), "wsp 2");
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::BallSort);
    EXPECT_TRUE(Balls()->isShowHintCanMove);
    Raise(G::WSP_SELECT_BALL);
    world.StepFrames(2);
    Raise(G::LEVEL_LOSE);
    NewGame();
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::BallSort);
    EXPECT_TRUE(Balls()->isShowHintCanMove) << "from its first step";
    Raise(G::WSP_SELECT_BALL);
    world.StepFrames(2);
    EXPECT_TRUE(Balls()->isShowHintCanMove) << "until the level is won";
    Raise(G::LEVEL_WIN);
    world.StepFrames(2);
    EXPECT_FALSE(Balls()->isShowHintCanMove);
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::None);

    Group()->SetPlayerData([](PlayerSecret& p) { p.CheatSetLevel(3); });
    NewGame();
    EXPECT_EQ(Shown(), "wsp 3");
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::None);
    EXPECT_FALSE(Balls()->isShowHintCanMove);
}

TEST_F(GameFlow, TheTutorialPanelSaysEachStepOfBothLessonsAndHidesAfterThem) {
    using T = TutorialController;
    auto words = [] {
        ScreenInGame* inGame = Pool::Get<UIGroup>()->ScreenInGame();
        auto* panel = inGame->tutorialSSP ? inGame->tutorialSSP->GetComponent<TutorialPanel>() : nullptr;
        return !panel ? std::string("no panel") : panel->IsShown() ? panel->words() : std::string("hidden");
    };
    auto tapWorld = [this](const engine::BoxCollider2D* box) { world.TapWorld(box->bounds().center.x, box->bounds().center.y); };

    // The screw lesson: tap the screw the hand points at, then the hole of its size.
    Boot();
    ASSERT_EQ(Tutorial()->running(), T::Kind::ScrewSort);
    EXPECT_EQ(words(), T::TEXT_SSP_SCREW);
    auto [from, to] = T::ScrewTutorialHoles();
    ASSERT_GE(from, 0);
    SSP::Screw* lesson = nullptr;
    for (SSP::Screw* s : Screws()->ListScrew())
        if (s->hole.Get() == Screws()->ListHole()[from]) lesson = s;
    ASSERT_NE(lesson, nullptr);
    tapWorld(lesson->boxCollider2D.Get());
    world.Step(0.3);
    EXPECT_EQ(words(), T::TEXT_SSP_HOLE);
    tapWorld(Screws()->ListHole()[to]->boxCollider2D.Get());
    world.Step(0.5);
    EXPECT_EQ(words(), "hidden") << "the lesson is over";

    // The ball lesson: lift, put back (the lesson starts over), lift, drop.
    Boot([](Game& g) { g.isHaveBossLevel = true; }, [](PlayerSecret& p) { p.CheatSetLevel(2); });
    ASSERT_EQ(Tutorial()->running(), T::Kind::BallSort);
    EXPECT_EQ(words(), T::TEXT_WSP_LIFT);
    WSP::Tube *from2 = nullptr, *onto = nullptr;
    for (WSP::Tube* t : Balls()->listTube)
        if (!from2 && t->TopBall()) from2 = t;
    ASSERT_NE(from2, nullptr);
    for (WSP::Tube* t : Balls()->listTube)
        if (!onto && t != from2 && t->isEnable && t->CanDrop(from2->TopBall(), false)) onto = t;
    ASSERT_NE(onto, nullptr);
    tapWorld(from2->tubeHitBox.Get());
    world.Step(0.5);
    EXPECT_EQ(words(), T::TEXT_WSP_DROP);
    tapWorld(from2->tubeHitBox.Get());
    world.Step(0.5);
    EXPECT_EQ(words(), T::TEXT_WSP_LIFT) << "the ball went back: lift it again";
    tapWorld(from2->tubeHitBox.Get());
    world.Step(0.5);
    EXPECT_EQ(words(), T::TEXT_WSP_DROP);
    tapWorld(onto->tubeHitBox.Get());
    world.Step(0.8);
    EXPECT_EQ(words(), "hidden") << "the first move made, the board is the player's";
    EXPECT_EQ(Tutorial()->running(), T::Kind::BallSort) << "the move hint stays on to the win";

    // A new game in the middle of a lesson takes its words away with it.
    Boot([](Game& g) { g.isHaveBossLevel = true; }, [](PlayerSecret& p) { p.CheatSetLevel(2); });
    ASSERT_EQ(words(), T::TEXT_WSP_LIFT);
    Group()->SetPlayerData([](PlayerSecret& p) { p.CheatSetLevel(3); });
    NewGame();
    EXPECT_EQ(words(), "hidden");
}

TEST_F(GameFlow, TheHiddenBallNoticeShowsOnTheFirstBlindLevelOnceForGood) {
    auto notice = [] {
        ScreenInGame* inGame = Pool::Get<UIGroup>()->ScreenInGame();
        return inGame->blindNotice ? inGame->blindNotice.Get() : nullptr;
    };
    auto boss = [](Game& g) { g.isHaveBossLevel = true; };
    Boot(boss, [](PlayerSecret& p) { p.CheatSetLevel(7); });
    ASSERT_EQ(Shown(), "wsp 7");
    ASSERT_NE(notice(), nullptr);
    EXPECT_FALSE(notice()->IsShown()) << "no hidden balls here";

    Group()->SetPlayerData([](PlayerSecret& p) { p.CheatSetLevel(8); });
    NewGame();
    ASSERT_TRUE(Balls()->isBlindMode);
    ASSERT_TRUE(notice()->IsShown());
    EXPECT_EQ(notice()->words(), TutorialController::TEXT_BLIND);
    Raise(G::WSP_SELECT_TUBE);
    EXPECT_FALSE(notice()->IsShown()) << "gone with the first move";

    // Stored: neither a retry, the next blind level nor a restarted game shows it again.
    NewGame();
    EXPECT_FALSE(notice()->IsShown());
    world.Restart();
    Boot(boss, [](PlayerSecret& p) { p.CheatSetLevel(11); });
    ASSERT_TRUE(Balls()->isBlindMode);
    EXPECT_FALSE(notice()->IsShown());
}

TEST_F(GameFlow, TheTutorialDecidesAfterTheGameControllerHasChosenTheMode) {
    // The first boss level is known only once the game controller has set the
    // mode for this very new game.
    Boot(BossAndSpecial);
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::ScrewSort);
}

TEST_F(GameFlow, NoTutorialTeachesThePuzzleThatIsNotShown) {
    Boot([](Game& g) { g.isHaveCompanion = true; });
    EXPECT_EQ(Shown(), "wsp 1");
    EXPECT_EQ(Tutorial()->running(), TutorialController::Kind::None);
    EXPECT_FALSE(Group()->tutorialHand->activeSelf());
}

TEST_F(GameFlow, EveryLevelStartsWithTheComboTimerRunning) {
    Boot();
    auto* combo = engine::SceneObject::Create("Combo")->AddComponent<ComboCounter>();
    combo->SetIsFreeze(true);
    Raise(G::LEVEL_WIN);
    NewGame();
    EXPECT_FALSE(combo->isFreeze) << "a freeze from the last level does not carry over";
}
