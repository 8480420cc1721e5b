// The seeded source must match the reference generator bit for bit: these
// values are what every device has always dealt.
#include "wsp/gen/RandomHelper.h"
#include "wsp/gen/RandomPro.h"
#include "wsp/gen/RandomUtils.h"
#include "wsp/gen/SubtractiveGenerator.h"

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Kelvo;

namespace {
// Factor that turns a raw sample into a double. The first sample of seed 0, 1559595546, gives
// about 0.726, which a draw below 100 cuts down to 72.
constexpr double INV_MBIG = 1.0 / 2147483647;

// Takes the generator by reference, so the draws advance the caller's own sequence.
std::vector<int> Draws(RandomPro& rng, int count, int max) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(rng.Next(max));
    return out;
}
} // namespace

TEST(SubtractiveGenerator, SeedZeroGivesTheKnownSequence) {
    RandomPro rng(0);
    EXPECT_EQ(Draws(rng, 12, 100), (std::vector<int>{72, 81, 76, 55, 20, 55, 90, 44, 97, 27, 29, 46}));

    // The doubles themselves, not only their truncations.
    SubtractiveGenerator raw(0);
    // These are the raw samples behind the first eight draws above. Exact equality is meant: a
    // product that differs in its last bit could cut down to another integer in some range.
    for (int expected : {1559595546, 1755192844, 1649316166, 1198642031, 442452829, 1200195957, 1945678308,
                         949569752})
        EXPECT_EQ(raw.NextDouble(), expected * INV_MBIG);
}

TEST(SubtractiveGenerator, LargeSeedsWrapLikeThirtyTwoBitArithmetic) {
    // Seeds above MSEED overflow during seeding; the third draw of INT_MAX is where
    // wrap-around and wider arithmetic part ways (the latter would repeat seed 0's).
    struct Case {
        int seed;
        std::vector<int> raw;
    };
    // The sign of a seed does not matter, and INT_MIN, which has no positive counterpart, deals
    // like INT_MAX. The third sample of INT_MAX is 1649316172, against 1649316166 for seed 0.
    const std::vector<Case> cases = {
        {INT_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}},
        {INT_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}},
        {-INT_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}},
        {1000000000, {1965755388, 874852998, 527432995, 308392674, 2086242696, 518533828}},
        {-1000000000, {1965755388, 874852998, 527432995, 308392674, 2086242696, 518533828}},
        {200000000, {1211330785, 720131416, 1854436260, 1450088889, 341714073}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        SubtractiveGenerator rng(c.seed);
        // Raw integers are compared, since small differences such as 6 in 1649316172 would vanish
        // in most ranged draws.
        for (int expected : c.raw) EXPECT_EQ(rng.InternalSample(), expected);
    }
}

// The constructor seeds from a precomputed table where that is exact; it must
// leave the very state the step-by-step seeding leaves, for every seed.
TEST(SubtractiveGenerator, FastSeedingLeavesTheStateOfTheStepByStepSeeding) {
    std::vector<int> seeds = {0, 1, -1, 2, 9999, -9999, 100001, 161803397, 161803398, 161803399, -161803398,
                              -161803399, 200000000, INT_MAX, INT_MIN, INT_MIN + 1};
    // The remainder gives 0 to 6 retries of 9999 each: level 8 has remainder 1 and adds seed 8 -
    // 9999 = -9991.
    for (int level = 0; level < 3000; ++level) seeds.push_back(level - 9999 * (level % 7)); // catalogue seeds and retries
    // The counter is 64 bits wide because the last step goes past INT_MAX; in an int that would
    // overflow before the loop could end. The stride gives about two thousand seeds across the
    // whole range.
    for (std::int64_t s = INT_MIN; s <= INT_MAX; s += 2147483647 / 997) seeds.push_back(static_cast<int>(s));
    for (int seed : seeds) {
        SCOPED_TRACE(seed);
        SubtractiveGenerator fast(seed), reference = SubtractiveGenerator::SeededStepByStep(seed);
        // The states are compared before either generator draws; the 60 samples after that show
        // that both also advance alike.
        ASSERT_TRUE(fast == reference);
        for (int i = 0; i < 60; ++i) ASSERT_EQ(fast.InternalSample(), reference.InternalSample());
    }
}

// A fresh deal's draws come from a table instead of a seeded generator; they
// must be the generator's draws, and the shuffle built on them its shuffle.
TEST(RandomPro, SeededShuffleIsTheShuffleOfAFreshGenerator) {
    std::vector<int> draws = {161803398, -161803398, 161803399, INT_MAX, INT_MIN};
    for (int seed = -1000; seed < 3000; ++seed) draws.push_back(seed);
    for (int seed = 0; seed < 161803398; seed += 161803398 / 499) draws.push_back(seed);
    for (int seed : draws) {
        SCOPED_TRACE(seed);
        std::vector<std::int32_t> first(SubtractiveGenerator::FIRST_SAMPLES);
        SubtractiveGenerator rng = SubtractiveGenerator::SeededStepByStep(seed);
        // FirstSamples may decline a seed by returning false, in which case the buffer is not
        // read. Declining is accepted just for seeds whose magnitude is above MSEED; any samples
        // it does hand out must match the step-by-step generator.
        if (SubtractiveGenerator::FirstSamples(seed, SubtractiveGenerator::FIRST_SAMPLES, first.data())) {
            for (std::int32_t r : first) ASSERT_EQ(r, rng.InternalSample());
        } else {
            // INT_MIN is handled apart because std::abs(INT_MIN) does not fit an int and is
            // undefined.
            EXPECT_GT(seed == INT_MIN ? INT_MAX : std::abs(seed), SubtractiveGenerator::MSEED);
        }
    }
    for (int seed : {0, 1, -1, 47, 9999, -9999, 161803398, -161803398, 161803399, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(seed);
        for (int size : {0, 1, 2, 48, 256, 257, 300}) {
            std::vector<int> a(static_cast<size_t>(size)), b;
            // Distinct entries make any differing swap visible; with repeated values two different
            // shuffles could look equal.
            for (int i = 0; i < size; ++i) a[static_cast<size_t>(i)] = i;
            b = a;
            RandomPro(seed).Shuffle(a);
            RandomPro::ShuffleSeeded(seed, b);
            ASSERT_EQ(a, b) << size << " entries";
        }
    }
}

TEST(SubtractiveGenerator, StaysInRangeForExtremeSeedsOverLongRuns) {
    for (int seed : {INT_MIN, INT_MIN + 1, INT_MAX, -161803399, 161803398, 161803399, 0}) {
        SCOPED_TRACE(seed);
        SubtractiveGenerator rng(seed);
        for (int i = 0; i < 20000; ++i) {
            double d = rng.NextDouble();
            ASSERT_GE(d, 0.0);
            ASSERT_LT(d, 1.0);
        }
        // The width of this range, 4294967295, does not fit an int, so the draw has to be computed
        // in wider arithmetic. The upper bound itself stays excluded.
        EXPECT_LT(rng.Next(INT_MIN, INT_MAX), INT_MAX);
    }
}

TEST(SubtractiveGenerator, EmptyAndReversedRangesStillConsumeADraw) {
    // Two generators of one seed run side by side. The first makes four ranged draws and the
    // second takes four raw samples; if one of the ranged calls returned without drawing, the
    // fifth samples would differ. An empty or reversed range answers with its lower bound.
    SubtractiveGenerator a(7), b(7);
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_EQ(a.Next(-5), 0);
    EXPECT_EQ(a.Next(3, 3), 3);
    EXPECT_EQ(a.Next(9, 2), 9);
    for (int i = 0; i < 4; ++i) b.InternalSample();
    EXPECT_EQ(a.InternalSample(), b.InternalSample());
}

TEST(RandomPro, RangesHonourTheirBounds) {
    RandomPro rng(42);
    std::set<int> exclusive, inclusive;
    bool sawTrue = false, sawFalse = false;
    // With 2000 rounds every value of these tiny ranges turns up, so the sets below show both that
    // no value is missing and that none lies outside.
    for (int i = 0; i < 2000; ++i) {
        exclusive.insert(rng.Range(-2, 2));
        inclusive.insert(rng.RangeFromTo(-2, 2));
        (rng.BinaryChoice() ? sawTrue : sawFalse) = true;
        float f = rng.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        engine::Vector3 p = rng.InsideUnitSphere();
        for (float c : {p.x, p.y, p.z}) {
            ASSERT_GE(c, -1.f);
            ASSERT_LE(c, 1.f);
        }
    }
    EXPECT_EQ(exclusive, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(inclusive, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_TRUE(sawTrue && sawFalse);

    RandomPro top(3);
    // The upper bound is included here, and INT_MAX + 1 would overflow an int. A wrapped range
    // would show up as a result below INT_MAX - 1.
    for (int i = 0; i < 200; ++i) ASSERT_GE(top.RangeFromTo(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(RandomPro, InsideUnitSphereDrawsXThenYThenZ) {
    // The twin repeats the draws by hand. Each coordinate is one draw d mapped to 2 * d - 1, so
    // 0.75 becomes 0.5. The order matters, because swapping two coordinates would change points
    // for a given seed.
    RandomPro rng(11), twin(11);
    engine::Vector3 p = rng.InsideUnitSphere();
    EXPECT_EQ(p.x, static_cast<float>(2 * twin.NextDouble() - 1));
    EXPECT_EQ(p.y, static_cast<float>(2 * twin.NextDouble() - 1));
    EXPECT_EQ(p.z, static_cast<float>(2 * twin.NextDouble() - 1));
}

TEST(RandomPro, ShuffleIsTheBackwardSwapAndSkipsShortLists) {
    // Seed 0 over 0..11 is the deal behind the first worked level.
    std::vector<int> pool = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    // The walk runs from the last entry down, each time drawing an index among the entries not yet
    // settled. The first draw, 0.726 of twelve, swaps entry 11 with entry 8, both 2. The third,
    // 0.768 of ten, swaps entry 9 with entry 7, which puts the 1 at index 9.
    RandomPro(0).Shuffle(pool);
    EXPECT_EQ(pool, (std::vector<int>{2, 1, 0, 1, 0, 2, 0, 0, 1, 1, 2, 2}));

    // Lists of no or one entry take no draw, so a generator that shuffled both still gives the
    // same next number as a fresh one.
    RandomPro rng(5), fresh(5);
    std::vector<int> none, one = {9};
    rng.Shuffle(none);
    rng.Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(rng.Next(1000), fresh.Next(1000));
}

TEST(RandomPro, WeightRandomPicksByRunningSum) {
    RandomPro rng(1);
    std::set<int> middle, ends;
    for (int i = 0; i < 500; ++i) {
        // An entry of weight zero is not picked, wherever it stands. In the second list the total
        // is 2: the first half of the draws falls on index 0 and the rest on index 3. With no
        // weight at all, or no entries, the answer is index 0.
        middle.insert(rng.WeightRandom(std::vector<int>{0, 0, 3, 0}));
        ends.insert(rng.WeightRandom(std::vector<float>{1.f, 0.f, 0.f, 1.f}));
        ASSERT_EQ(rng.WeightRandom(std::vector<float>{0.f, 0.f}), 0);
        ASSERT_EQ(rng.WeightRandom(std::vector<float>{}), 0);
    }
    EXPECT_EQ(middle, std::set<int>{2});
    EXPECT_EQ(ends, (std::set<int>{0, 3}));

    // The map form answers with keys in the map's own order.
    std::vector<std::pair<std::string, float>> table = {{"gold", 0.f}, {"skin", 2.f}, {"tube", 0.f}};
    std::map<int, int> byKey = {{4, 0}, {8, 5}};
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(rng.WeightRandom(table), "skin");
        ASSERT_EQ(rng.WeightRandom(byKey), 8);
    }
    // Without an entry there is no key to return, so the result is the key type's default value.
    EXPECT_EQ(rng.WeightRandom(std::map<int, float>{}), 0);
}

TEST(RandomPro, SampleWhereFindsEveryPassingEntryAndNothingElse) {
    RandomPro rng(3);
    const std::vector<int> list = {1, 2, 3, 4, 5, 6};
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        // The result is optional, so that a list where nothing passes differs from a list whose
        // pick happens to be a default value.
        std::optional<int> even = rng.SampleWhere(list, [](int v) { return v % 2 == 0; });
        ASSERT_TRUE(even.has_value());
        seen.insert(*even);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4, 6}));
    EXPECT_FALSE(rng.SampleWhere(list, [](int v) { return v > 6; }).has_value());
    EXPECT_FALSE(rng.SampleWhere(std::vector<int>{}, [](int) { return true; }).has_value());

    // It shuffles indices with the generator's own shuffle before looking.
    RandomPro a(8), b(8);
    std::vector<int> order = {0, 1, 2, 3, 4, 5};
    // The twin shuffles the indices by hand. The predicate passes everything, so the first index
    // in shuffled order is the pick.
    b.Shuffle(order);
    EXPECT_EQ(a.SampleWhere(list, [](int) { return true; }), list[order[0]]);
}

TEST(RandomPro, SampleOfAnEmptyListIsADefaultValue) {
    RandomPro rng(2), twin(2);
    EXPECT_EQ(rng.Sample(std::vector<std::string>{}), "");
    twin.NextDouble(); // the empty pick still took its draw
    const std::vector<std::string> names = {"a", "b", "c"};
    EXPECT_EQ(rng.Sample(names), names[twin.Range(0, 3)]);
}

TEST(RandomHelper, SeededRangeIsReproducibleAndPointsStayInTheirBox) {
    // The first raw sample decides: 0.726 of 100 gives 72 for seed 0, and 1965755388 * INV_MBIG,
    // about 0.915, gives 91 for seed 1000000000.
    EXPECT_EQ(RandomHelper::RangeWithSeed(0, 0, 100), 72);
    EXPECT_EQ(RandomHelper::RangeWithSeed(1000000000, 0, 100), 91);

    // The second vector is the half size around the centre: x runs from 1 - 0.5 to 1 + 0.5 and y
    // from 2 - 3 to 2 + 3. With no depth, z stays exactly 0.
    engine::Bounds bounds{{1, 2, 0}, {0.5f, 3, 0}};
    for (int i = 0; i < 500; ++i) {
        engine::Vector3 p = RandomHelper::RandomPointInBounds(bounds);
        ASSERT_GE(p.x, 0.5f);
        ASSERT_LE(p.x, 1.5f);
        ASSERT_GE(p.y, -1.f);
        ASSERT_LE(p.y, 5.f);
        ASSERT_EQ(p.z, 0.f);
    }

    // The scene manager is shared state, so the scene loaded for the box object is dropped again
    // by the Reset at the end.
    engine::SceneManager::Register("RandomHelperTest", [](engine::Scene&) {});
    ASSERT_NE(engine::SceneManager::LoadScene("RandomHelperTest"), nullptr);
    auto* object = engine::SceneObject::Create("box");
    object->transform().localPosition = {10, 20, 0};
    object->transform().localScale = {2, 2, 1};
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->offset = {1, 0};
    box->size = {2, 4};
    // Local x in [0, 2], y in [-2, 2]; world = 2 * local + (10, 20).
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 500; ++i) {
        engine::Vector3 p = RandomHelper::GetRandomPointInsideCollider(*box);
        ASSERT_GE(p.x, 10.f - 1e-4f);
        ASSERT_LE(p.x, 14.f + 1e-4f);
        ASSERT_GE(p.y, 16.f - 1e-4f);
        ASSERT_LE(p.y, 24.f + 1e-4f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // The points must reach the outer quarters, not merely stay inside. A sampler that ignored the
    // scale would give x from 10 to 12, which passes the bounds but fails the maximum.
    EXPECT_LT(minX, 11.f);
    EXPECT_GT(maxX, 13.f);
    engine::SceneManager::Reset();
}

TEST(RandomUtils, SeededSampleReseedsTheSharedShuffle) {
    const std::vector<int> list = {10, 20, 30, 40, 50};
    // The seeded sample takes one draw and leaves the shared generator just after it. The shuffle
    // below then goes on from there, so the twin must make the same calls in the same order.
    RandomPro twin(123);
    EXPECT_EQ(RandomUtils::SampleWithSeed(list, 123), list[twin.Next(5)]);
    std::vector<int> shuffled = list, expected = list;
    RandomUtils::Shuffle(shuffled);
    twin.Shuffle(expected);
    EXPECT_EQ(shuffled, expected);

    EXPECT_EQ(RandomUtils::SampleWithSeed(std::vector<int>{}, 1), 0);
}

TEST(RandomUtils, EngineSamplesCoverTheListAndFollowWeights) {
    // These picks use the engine's random source, not the seeded generator above. Setting its
    // state makes the 300 rounds the same on each run.
    engine::Random::InitState(99);
    const std::vector<std::string> texts = {"a", "b", "c"};
    std::set<std::string> seen;
    std::set<int> weighted;
    for (int i = 0; i < 300; ++i) {
        seen.insert(RandomUtils::Sample(texts));
        weighted.insert(RandomUtils::WeightRandom(std::vector<float>{0.f, 1.f, 0.f, 1.f}));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(weighted, (std::set<int>{1, 3}));
    EXPECT_EQ(RandomUtils::Sample(std::vector<std::string>{}), "");
    EXPECT_EQ(RandomUtils::WeightRandom(std::vector<float>{0.f, 0.f}), 0);
}
