// The looks of a ball: spin frames, reveal, flights.
#include "BoardFixture.h"

#include "wsp/BallRender.h"

#include "engine/core/Time.h"

using namespace testboard;

// Elapsed time sets the frame, not the number of frames drawn. From index 0, which ShowNormal
// restores, six steps over four sprites pass 1, 2, 3, 0, 1 and stop at 2; a look that moved on
// once per drawn frame would stop at 1.
TEST_F(BoardTest, ASpinningBallCatchesUpSixFramesASecondModuloItsFrames) {
    Spawn(Level({{0, 1}, {}}));
    Ball* ball = T(0)->TopBall();
    BallRender2D* look = ball->render2D();
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->listAnimSprite.size(), 4u);
    ball->ShowNormal();
    ball->ShowSpin();
    world.StepOnce(1.0f); // one long frame: six steps at once
    EXPECT_EQ(look->frameIndex(), 6 % 4);
    EXPECT_EQ(look->spriteRenderer->sprite, look->listAnimSprite[6 % 4]);
    // At six steps a second one step lasts about 0.167 s, so 0.1 s is too short to leave index 2.
    world.StepOnce(0.1f); // less than a step: nothing moves
    EXPECT_EQ(look->frameIndex(), 2);
    ball->ShowNormal();
    EXPECT_EQ(look->frameIndex(), 0);
    EXPECT_EQ(look->spriteRenderer->sprite, look->listAnimSprite[0]);
}

TEST_F(BoardTest, RevealFadesTheHiddenLookAwayAndAVisibleBallIgnoresIt) {
    Spawn(Level({{0, 1}, {}}));
    Ball* visible = T(0)->listBall[0];
    Ball* hidden = T(0)->listBall[1];
    hidden->SetBlindMode();
    EXPECT_EQ(hidden->render2D()->spriteRenderer->sprite, board->listColor->blind);

    // The fade is drawn by an extra child object, so an unchanged child count shows that no veil
    // was made.
    size_t childrenBefore = visible->render2D()->transform().childCount();
    visible->ShowSpriteFromBlindMode();
    EXPECT_EQ(visible->render2D()->transform().childCount(), static_cast<int>(childrenBefore)) << "no veil for a visible ball";

    // The flag and the ball's own sprite change within the call, before any frame runs. Only the
    // veil laid over them takes time to go.
    hidden->ShowSpriteFromBlindMode();
    EXPECT_FALSE(hidden->isShowBlind);
    EXPECT_EQ(hidden->render2D()->spriteRenderer->sprite, board->listColor->GetSprites(1)[0]);
    auto& look = hidden->render2D()->transform();
    ASSERT_EQ(look.childCount(), 1);
    auto* veil = look.GetChild(0)->sceneObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(veil->sprite, board->listColor->blind);
    EXPECT_EQ(veil->sortingOrder, 1);
    EXPECT_TRUE(engine::Tweens::IsTweening(hidden->render2D()->FadeId()));
    // The two steps bracket the length of the fade: it is still under way after 0.3 s and must be
    // over, with its object removed, after 0.8 s.
    world.Step(0.3);
    EXPECT_GT(veil->color.a, 0.f);
    EXPECT_LT(veil->color.a, 1.f);
    world.Step(0.5);
    EXPECT_EQ(look.childCount(), 0) << "the veil is gone once faded";
}

// A flight that is replaced must give back its share of countMoving just as one that lands does.
// Otherwise the count would stay above zero on a board where nothing moves.
TEST_F(BoardTest, ASecondFlightReplacesTheFirstAndTheCountSettles) {
    Spawn(Level({{0, 1}, {}}));
    Ball* ball = T(0)->TopBall();
    ball->MoveTo({5, 5, 0}, 1.f, engine::Ease::Linear);
    world.StepFrames(10);
    EXPECT_EQ(gameplay->countMoving, 1);
    EXPECT_EQ(ball->render2D()->spriteRenderer->sortingOrder, 1) << "in flight on the moving layer";
    bool firstEnded = false;
    // The count is 0 right after this call although a new flight is pending: the old flight's
    // share is returned at once, and the new one is not yet counted when MoveTo returns.
    engine::Sequence second = ball->MoveTo({-5, 0, 0}, 0.2f, engine::Ease::Linear);
    EXPECT_EQ(gameplay->countMoving, 0) << "the abandoned flight gives its count back";
    // The callback hangs on the end of the second flight, so the flag shows that the replacement
    // ran through to its target.
    second.AppendCallback([&] { firstEnded = true; });
    world.Step(0.5);
    EXPECT_TRUE(firstEnded);
    EXPECT_NEAR(ball->transform().position().x, -5, 1e-4);
    EXPECT_EQ(gameplay->countMoving, 0);
    EXPECT_EQ(ball->render2D()->spriteRenderer->sortingOrder, 0);
}

TEST_F(BoardTest, ABallWithOnlyTheFlatLookReportsItsSpinFromIt) {
    auto* obj = engine::SceneObject::Create("Ball3D");
    auto* ball = obj->AddComponent<Ball>();
    auto* look = engine::SceneObject::Create("Look", &obj->transform());
    auto* r3d = look->AddComponent<BallRender3D>();
    r3d->meshRenderer = look->AddComponent<engine::SpriteRenderer>();
    ball->board = board;
    // No level is spawned in this test, so the palette that a spawn would choose is set by hand
    // before the ball gets its colour.
    board->listColor = board->listColorReskinV3;
    ball->SetBallColorID(2);
    EXPECT_EQ(ball->render2D(), nullptr);
    EXPECT_FALSE(ball->IsAnimSpin());
    ball->ShowSpin();
    EXPECT_TRUE(ball->IsAnimSpin());
    EXPECT_TRUE(r3d->isAnimSpin);
    ball->ShowNormal();
    EXPECT_FALSE(ball->IsAnimSpin());
}
