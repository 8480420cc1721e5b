#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::EaseValue;

namespace {
struct Family {
    const char* name;
    Ease in, out, inOut;
};
const Family FAMILIES[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};
} // namespace

// Expo and elastic jump by 2^-10 at their ends by definition and circ is steep
// there, hence the slack just inside the ends.
TEST(Ease, EveryCurveRunsFromZeroToOneWithoutAJumpAtTheEnds) {
    std::vector<Ease> all{Ease::Linear};
    for (const Family& f : FAMILIES) all.insert(all.end(), {f.in, f.out, f.inOut});
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5);
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0, 2e-3);
        EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1, 2e-3);
    }
}

TEST(Ease, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    for (const Family& f : FAMILIES) {
        SCOPED_TRACE(f.name);
        for (float t = 0.05f; t < 1; t += 0.1f) {
            EXPECT_NEAR(EaseValue(f.out, t), 1 - EaseValue(f.in, 1 - t), 1e-4) << "t=" << t;
            EXPECT_NEAR(EaseValue(f.inOut, t), 1 - EaseValue(f.inOut, 1 - t), 1e-4) << "t=" << t;
        }
        EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-4);
    }
}

TEST(Ease, KnownValuesAndOvershoots) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuart, 0.5f), 0.0625f);
    EXPECT_NEAR(EaseValue(Ease::OutExpo, 0.5f), 1 - 1 / 32.f, 1e-6);
    // Back dips below 0 before it rises, by about 10% at its lowest.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.4f), -0.0994f, 1e-3);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.05f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.1f);
    // A bounce touches 1 at the end of its first drop.
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1, 1e-5);
    // Out of range reads as the nearest end.
    EXPECT_EQ(EaseValue(Ease::OutBack, -1), 0);
    EXPECT_EQ(EaseValue(Ease::OutBack, 2), 1);
}
