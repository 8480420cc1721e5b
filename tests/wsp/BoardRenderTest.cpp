// The game scene drawn offscreen: balls in their palette colours, hidden balls
// in the hidden look, and the colour back after a reveal.
#include "support/TestWorld.h"
#include "wsp/LevelCatalogue.h"

#include "core/EventController.h"
#include "core/Pool.h"
#include "data/GameConfig.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "scenes/GameScenes.h"
#include "wsp/Ball.h"
#include "wsp/ListBallColorConfig.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

using namespace Kelvo;

namespace {
constexpr int W = 1080, H = 1920;

float Distance(engine::Color a, engine::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

class BoardRender : public ::testing::Test {
protected:
    TestWorld world{[] {
        engine::AppOptions o;
        o.width = W;
        o.height = H;
        return o;
    }()};
    engine::SdlPlatform* screen = nullptr;
    WSP::WaterSortPuzzle* board = nullptr;

    void SetUp() override {
        auto platform = engine::SdlPlatform::CreateOffscreen(W, H);
        ASSERT_NE(platform, nullptr);
        screen = platform.get();
        world.app().SetPlatform(std::move(platform));
        Pool::ClearAll();
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(Scenes::GAME_SCENE);
        EventController::LocateGroup();
        board = engine::FindFirstObjectOfType<WSP::WaterSortPuzzle>();
        ASSERT_NE(board, nullptr);
        GamePlay()->SetGameState(GameState::InGame);
    }
    static GamePlayGroup* GamePlay() { return Pool::Get<GamePlayGroup>(); }

    engine::Color PixelAt(engine::Vector3 world) {
        engine::Vector2 p = engine::Camera::main()->WorldToScreenPoint(world);
        return screen->ReadPixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
    engine::Color CenterOf(const WSP::Ball& b) { return PixelAt(b.transform().position()); }
};
} // namespace

TEST_F(BoardRender, EveryBallShowsItsPaletteColourAtItsCentre) {
    WSP::LevelData level;
    level.numberTube = 6;
    for (int t = 0; t < 4; ++t) level.tubes.push_back({{t, (t + 1) % 4, (t + 2) % 4, (t + 3) % 4}, 0});
    board->SpawnLevel(level, "Level-Render", board->listColorReskinV3, false);
    world.StepFrames(3);
    ASSERT_EQ(board->listBall.size(), 16u);
    for (WSP::Ball* b : board->listBall) {
        SCOPED_TRACE(b->sceneObject().name + " of " + b->tube->sceneObject().name);
        engine::Color want = board->listColor->ballColors[b->colorID].color;
        EXPECT_LT(Distance(CenterOf(*b), want), 12.f / 255.f);
    }
    // Between the rows, far from any ball, the background shows.
    engine::Color gap = PixelAt({0, board->listTube.front()->transform().position().y - 1.2f, 0});
    for (const auto& c : board->listColor->ballColors) EXPECT_GT(Distance(gap, c.color), 20.f / 255.f);
}

TEST_F(BoardRender, AHiddenBallShowsTheHiddenLookUntilRevealed) {
    WSP::LevelData level;
    level.numberTube = 3;
    level.tubes = {{{0, 1, 2, 3}, 0}, {{3, 2, 1, 0}, 0}};
    board->SpawnLevel(level, "Level-Blind", board->listColorReskinV3, true);
    world.StepFrames(3);
    WSP::Ball* hidden = board->listTube[0]->listBall[1];
    ASSERT_TRUE(hidden->isShowBlind);
    engine::Color want = board->listColor->ballColors[hidden->colorID].color;
    engine::Color shown = CenterOf(*hidden);
    EXPECT_GT(Distance(shown, want), 0.2f) << "not its colour while hidden";
    const auto& blind = board->listColor->blind->texture;
    engine::Color blindCentre = blind->GetPixel(blind->width() / 2, blind->height() / 2);
    EXPECT_LT(Distance(shown, blindCentre), 30.f / 255.f);

    hidden->ShowSpriteFromBlindMode();
    world.Step(1.0);
    EXPECT_LT(Distance(CenterOf(*hidden), want), 12.f / 255.f);
}

// Level 60 has three rows. A ball held above a tube of each lower row must
// stay clear of the tube above it, in the real art; KELVO_SHOT_DIR keeps the
// picture (level60-lifted.png) for a look.
TEST_F(BoardRender, Level60BallsLiftedInEveryRowClearTheRowAbove) {
    // What the controller scene would have loaded before the game scene.
    board->levelCatalogue = std::make_shared<const WSP::LevelCatalogue>(WSP::LevelCatalogue::LoadShipped());
    Pool::Get<PlayerSecret>()->GetLevelModePlayInfo("NORMAL").level = 60;
    board->SpawnLevel(60);
    world.StepFrames(2);
    std::map<int, WSP::Tube*> firstOfRow;
    for (WSP::Tube* t : board->listTube)
        if (!firstOfRow.count(t->rowID) && t->TopBall()) firstOfRow[t->rowID] = t;
    ASSERT_EQ(firstOfRow.size(), 3u) << board->listTube.size() << " tubes";
    // Only one ball can be selected at a time: the first is lifted by a tap,
    // the others are put where a lift puts them.
    std::vector<WSP::Ball*> lifted;
    for (auto& [row, tube] : firstOfRow) {
        if (lifted.empty()) {
            engine::Vector3 p = tube->transform().position();
            world.TapWorld(p.x, p.y + 1);
            ASSERT_EQ(board->currentBall, tube->TopBall());
        } else {
            tube->MoveBallAboveTube(*tube->TopBall(), engine::Ease::InOutQuad);
        }
        lifted.push_back(tube->TopBall());
    }
    world.Step(0.5);
    for (WSP::Ball* ball : lifted) {
        engine::Vector3 c = ball->transform().position();
        EXPECT_NEAR(c.y, ball->tube->LiftPosition().y, 1e-4);
        // The ball itself (not its shadow) against every other tube's glass and balls.
        engine::Bounds disc{c, {0.5f, 0.5f, 0}};
        auto overlaps = [&](const engine::Bounds& b) {
            return disc.min().x < b.max().x && b.min().x < disc.max().x && disc.min().y < b.max().y && b.min().y < disc.max().y;
        };
        for (WSP::Tube* other : board->listTube) {
            if (other == ball->tube) continue;
            EXPECT_FALSE(overlaps(other->tubeRender->bounds())) << ball->tube->sceneObject().name << " over the glass of " << other->sceneObject().name;
            for (WSP::Ball* b : other->listBall)
                EXPECT_FALSE(overlaps({b->transform().position(), {0.5f, 0.5f, 0}})) << ball->tube->sceneObject().name << " over a ball of " << other->sceneObject().name;
        }
    }
    if (const char* dir = std::getenv("KELVO_SHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(screen->SavePng(std::string(dir) + "/level60-lifted.png", &error)) << error;
    }
}
