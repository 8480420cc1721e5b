// The autoplay's way through the popups between levels, over the real game
// scene: a bonus level offered is played, a full gift box is opened and its
// gift taken, and nothing is tapped while no popup is in the way.
#include "AutoPlayPopups.h"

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

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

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
                                 }};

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

} // namespace
