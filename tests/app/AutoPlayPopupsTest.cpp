// The autoplay's way through the popups between levels, over the real game
// scene: a bonus level offered is played, a full gift box is opened and its
// gift taken, and nothing is tapped while no popup is in the way; gold to
// spare buys a background in the shop.
#include "AutoPlayPopups.h"
#include "AutoPlayShop.h"

#include "support/TestWorld.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/DataController.h"
#include "data/Game.h"
#include "data/GameConfig.h"
#include "data/PlayerSecret.h"
#include "game/flow/GameController.h"
#include "scenes/GameScenes.h"
#include "services/ServicesController.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

class AutoPlayPopups : public ::testing::Test {
protected:
    TestWorld world;
    int taps = 0;
    kelvo::cli::PopupHands hands{[this](double s) { world.Step(s); },
                                 [this](const engine::Button* b) {
                                     ++taps;
                                     world.Click(b);
                                     return true;
                                 },
                                 [this](const engine::RectTransform* r, float share) {
                                     ++swipes;
                                     engine::Canvas::ForceLayout();
                                     const engine::Vector2 from = r->center();
                                     const float dx = r->worldRect().width * share;
                                     engine::Input::InjectPointerDown(r->canvas()->CanvasToScreen(from));
                                     world.StepFrames(1);
                                     for (int i = 1; i <= 6; ++i) {
                                         engine::Input::InjectPointerMove(
                                             r->canvas()->CanvasToScreen({from.x + dx * i / 6, from.y}));
                                         world.StepFrames(1);
                                     }
                                     engine::Input::InjectPointerUp(r->canvas()->CanvasToScreen({from.x + dx, from.y}));
                                     world.StepFrames(1);
                                 }};
    int swipes = 0;

    void SetUp() override {
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::Register("AutoPlayPopupsTest", [](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>()->m_IsDontDestroy = true;
            engine::SceneObject::Create("ServicesController", &root->transform())->AddComponent<ServicesController>();
            auto* data = engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
            data->SetGameConfig(GameConfig::Load());
            engine::SceneObject::Create("GameController", &root->transform())->AddComponent<GameController>()->startLevel = 12;
            engine::SceneObject::Create("UIController", &root->transform())->AddComponent<UIController>();
        });
        engine::SceneManager::LoadScene("AutoPlayPopupsTest");
        world.StepFrames(5);
        ASSERT_NE(UI(), nullptr);
    }
    static UIGroup* UI() { return Pool::Get<UIGroup>(); }
    static std::shared_ptr<PlayerSecret> Player() { return Pool::Get<PlayerSecret>(); }
};

TEST_F(AutoPlayPopups, TakesAFullGiftBoxsGiftAndPlaysTheBonusLevelOffered) {
    EXPECT_FALSE(kelvo::cli::PlayPopups(*UI(), hands)) << "a level in play with nothing to open";
    EXPECT_EQ(taps, 0);

    Kelvo::Game& g = *Pool::Get<Kelvo::Game>();
    g.isHaveGiftBox = true;
    UI()->ShowScreen(UI()->ScreenInGame());
    Player()->giftBox.progress = 3;
    UI()->ScreenInGame()->ShowGiftBoxProgress();
    world.Step(0.5);
    const int gold = Player()->gold;
    for (int i = 0; i < 20 && Player()->giftBox.progress > 0; ++i) kelvo::cli::PlayPopups(*UI(), hands);
    EXPECT_EQ(Player()->gold, gold + 10);
    EXPECT_EQ(Player()->giftBox.count, 1);
    for (int i = 0; i < 40 && UI()->ScreenGiftBox()->IsShow; ++i) kelvo::cli::PlayPopups(*UI(), hands);
    EXPECT_FALSE(UI()->ScreenGiftBox()->IsShow) << "closed itself; the run goes on with the level";
    EXPECT_FALSE(kelvo::cli::PlayPopups(*UI(), hands));

    Player()->bossMode.level = 3;
    Player()->bossMode.levelUnlock = 10;
    g.isHaveBossLevel = g.isHaveBossLevelPopup = true;
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
    world.Step(0.5);
    ASSERT_TRUE(UI()->ScreenBossLevel()->IsShow);
    EXPECT_TRUE(kelvo::cli::PlayPopups(*UI(), hands));
    world.Step(0.5);
    EXPECT_TRUE(Pool::Get<SSP::ScrewSortPuzzle>()->IsActive()) << "the bonus level is played";
    EXPECT_EQ(Player()->bossMode.level, 3);
}

TEST_F(AutoPlayPopups, GoldToSpareBuysTheCheapestBackgroundOnSaleAndPutsItOn) {
    UI()->ShowScreen(UI()->ScreenInGame());
    world.Step(0.5);
    Player()->gold = 299;
    EXPECT_FALSE(kelvo::cli::VisitShop(*UI(), hands)) << "nothing on sale for the gold there is";
    EXPECT_EQ(taps, 0);

    // The shipped shop: 300 and 600 on the first page, 800 and 1000 on the second (where
    // the shop opens once a background there is worn).
    struct Buy {
        int gold;
        const char* bought;
        int goldAfter;
        bool turnsThePage;
    };
    for (const Buy& buy : {Buy{1000, "2", 700, false}, Buy{700, "4", 100, false}, Buy{1000, "9", 200, true},
                          Buy{1000, "7", 0, false}}) {
        SCOPED_TRACE(buy.bought);
        Player()->gold = buy.gold;
        swipes = 0;
        EXPECT_TRUE(kelvo::cli::VisitShop(*UI(), hands));
        const auto& bg = Player()->shopBG;
        EXPECT_NE(std::find(bg.unlock.begin(), bg.unlock.end(), buy.bought), bg.unlock.end());
        EXPECT_EQ(bg.select, std::optional<std::string>(buy.bought));
        EXPECT_EQ(Player()->gold, buy.goldAfter);
        EXPECT_EQ(swipes > 0, buy.turnsThePage);
        world.Step(0.5);
        EXPECT_FALSE(UI()->ScreenShop()->IsShow);
        EXPECT_FALSE(UI()->ScreenSetting()->IsShow);
        EXPECT_TRUE(UI()->ScreenInGame()->IsFocus) << "back in the game";
    }
}

} // namespace
