// Rows, spacing and the camera fit.
#include "BoardFixture.h"

#include <cmath>
#include <map>

using namespace testboard;

namespace {
LevelData Empty(int tubes) {
    LevelData d;
    d.numberTube = tubes;
    return d;
}
} // namespace

TEST_F(BoardTest, TubesAreDealtIntoCentredRows) {
    board->numberTubeToRows = {{1, 1}, {7, 2}, {11, 3}, {12, 2}};
    struct Case {
        int tubes;
        std::vector<int> rows;
        float spacing;
    };
    const Case cases[] = {
        {4, {4}, 2.5f}, {3, {3}, 3.f}, {7, {4, 3}, 2.5f}, {9, {5, 4}, 2.f}, {11, {4, 4, 3}, 2.5f}, {12, {6, 6}, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tubes);
        Spawn(Empty(c.tubes));
        std::map<int, int, std::greater<>> perRow;
        for (Tube* t : board->listTube) ++perRow[t->rowID];
        std::vector<int> rows;
        for (auto& [id, n] : perRow) rows.push_back(n);
        EXPECT_EQ(rows, c.rows);
        float gap = T(1)->transform().localPosition.x - T(0)->transform().localPosition.x;
        EXPECT_NEAR(gap, c.spacing, 1e-4);
        // Every row is centred on x = 0.
        std::map<int, float> sum;
        for (Tube* t : board->listTube) sum[t->rowID] += t->transform().localPosition.x;
        for (auto& [id, s] : sum) EXPECT_NEAR(s, 0, 1e-3);
    }
}

TEST_F(BoardTest, FourTubesSitAtPlusMinusOneAndAQuarterAndThreeAndThreeQuarters) {
    Spawn(Empty(4));
    std::vector<float> xs;
    for (Tube* t : board->listTube) xs.push_back(t->transform().localPosition.x);
    const float expect[] = {-3.75f, -1.25f, 1.25f, 3.75f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], expect[i], 1e-4);
    // One row: y = 5.5*0 - 5.5/2 + 2.75 - h/2 = -h/2.
    EXPECT_NEAR(T(0)->transform().localPosition.y, -TemplateMetrics::FULL_HEIGHT / 2, 1e-4);
}

TEST_F(BoardTest, CameraFitIsClampedAndOffWhenTheFlagIsOff) {
    auto* cam = gameplay->mainCamera.Get();
    cam->orthographicSize = 7; // resized since the scene started, as a screw-sort level does
    Spawn(Empty(4));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 12) << "auto-fit off: the size the scene authored";
    game->isCameraAutoFit = true;
    Spawn(Empty(4));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10) << "small level: never below 10";
    board->numberTubeToRows = {{1, 1}};
    Spawn(Empty(40));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 30) << "huge level: never above 30";
    board->numberTubeToRows = {{1, 5}};
    Spawn(Empty(5));
    // Five rows of one tube: 3 x 27.5, taller than the 9:16 view -> fitted by height.
    float expect = 27.5f * (1080.f / 1920.f) * 1.01f * 0.525f / cam->aspect();
    EXPECT_NEAR(cam->orthographicSize, expect, 1e-3);
    game->isCameraAutoFit = false;
}

namespace {
bool Overlap2D(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}
} // namespace

TEST_F(BoardTest, OnBoardsOfSeveralRowsALiftedBallClearsTheRowAboveAndEveryTapFindsItsTube) {
    for (int tubes : {7, 9, 11, 14}) {
        SCOPED_TRACE(tubes);
        LevelData d;
        d.numberTube = tubes;
        for (int i = 0; i < tubes - 2; ++i) d.tubes.push_back(TubeData{{i % 12, i % 12, (i + 1) % 12, i % 12}, 0});
        Spawn(d);
        const float ball = TemplateMetrics::BALL;
        for (int i = 0; i < tubes; ++i) {
            engine::Bounds box = T(i)->tubeHitBox->bounds();
            engine::Bounds lifted{T(i)->LiftPosition(), {ball / 2, ball / 2, 0}};
            for (int j = 0; j < tubes; ++j) {
                if (j == i) continue;
                engine::Bounds other = T(j)->tubeHitBox->bounds();
                EXPECT_FALSE(Overlap2D(box, other)) << "pick boxes of tubes " << i << " and " << j;
                EXPECT_FALSE(Overlap2D(lifted, other)) << "ball lifted from tube " << i << " over tube " << j;
            }
        }
        // A tap on a lifted ball, or on a tube's second ball, reaches that tube.
        for (int i = 0; i < tubes - 2; ++i) {
            engine::Vector3 at = T(i)->LiftPosition();
            world.TapWorld(at.x, at.y);
            EXPECT_EQ(board->currentBall, T(i)->TopBall()) << "tap over tube " << i;
            world.Step(0.2);
            at = T(i)->GetBallPosition(T(i)->listBall.at(1)->indexInTube);
            world.TapWorld(at.x, at.y);
            EXPECT_EQ(board->currentBall, nullptr) << "second tap on tube " << i << " puts the ball back";
            world.Step(0.4);
        }
    }
}
