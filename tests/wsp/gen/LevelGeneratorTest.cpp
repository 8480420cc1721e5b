/*
 * Pins the seeded level dealer, the rule that rejects one pattern of tops and bottoms, and the
 * retry loop that joins them. A deal puts as many tubes as there are colours into the level and
 * reports two more in numberTube. The retry loop deals, asks the rule, and on a rejection lowers
 * the seed by 9999 and deals again, until a deal passes or its budget runs out and a fixed seed is
 * used. Expected deals are written out as numbers, so a change in the random source or the shuffle
 * shows up here too.
 */
#include "wsp/gen/LevelGenerator.h"

#include "engine/core/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

using namespace Kelvo::WSP;

namespace {
// Keeps the colour lists alone, so that expected deals can be written without tubeSize or
// numberTube.
std::vector<std::vector<int>> Tubes(const LevelData& level) {
    std::vector<std::vector<int>> out;
    for (const TubeData& t : level.tubes) out.push_back(t.liquids);
    return out;
}

// Builds a level by hand for the validity rule. Here numberTube is the plain length of the list,
// empty tubes included, without the two extra tubes that a generated level reports.
LevelData FromTubes(const std::vector<std::vector<int>>& tubes) {
    LevelData level;
    for (const auto& t : tubes) level.tubes.push_back(TubeData{t, 0});
    level.numberTube = static_cast<int>(tubes.size());
    return level;
}

} // namespace

TEST(LevelGenerator, DealsTheKnownLevels) {
    // Three colours of four make a pool of twelve, cut into tubes in runs of four after the
    // shuffle; numberTube is 3 + 2 = 5.
    LevelData three = LevelGenerator::SimpleGenerateLevel(0, 3, 4);
    EXPECT_EQ(three.numberTube, 5);
    EXPECT_EQ(Tubes(three), (std::vector<std::vector<int>>{{2, 1, 0, 1}, {0, 2, 0, 0}, {1, 1, 2, 2}}));

    LevelData four = LevelGenerator::SimpleGenerateLevel(1, 4, 4);
    EXPECT_EQ(four.numberTube, 6);
    EXPECT_EQ(Tubes(four),
              (std::vector<std::vector<int>>{{1, 2, 0, 3}, {3, 2, 3, 0}, {2, 3, 1, 1}, {2, 1, 0, 0}}));
    for (const TubeData& t : four.tubes) EXPECT_EQ(t.tubeSize, 0);

    // Extreme seeds deal without overflow; INT_MIN seeds like INT_MAX.
    EXPECT_EQ(Tubes(LevelGenerator::SimpleGenerateLevel(INT_MIN, 4, 4)),
              (std::vector<std::vector<int>>{{0, 2, 1, 1}, {3, 3, 0, 3}, {0, 2, 1, 0}, {1, 2, 3, 2}}));
    EXPECT_EQ(LevelGenerator::SimpleGenerateLevel(INT_MIN, 6, 4), LevelGenerator::SimpleGenerateLevel(INT_MAX, 6, 4));
}

TEST(LevelGenerator, SameSeedSameDealAndEveryColourKTimes) {
    struct Case {
        int seed, colors, perTube;
    };
    for (Case c : {Case{0, 4, 4}, Case{17, 7, 4}, Case{-4242, 12, 4}, Case{999, 5, 3}, Case{INT_MAX, 10, 6}}) {
        SCOPED_TRACE(c.seed);
        LevelData a = LevelGenerator::SimpleGenerateLevel(c.seed, c.colors, c.perTube);
        EXPECT_EQ(a, LevelGenerator::SimpleGenerateLevel(c.seed, c.colors, c.perTube));
        EXPECT_EQ(a.numberTube, c.colors + 2);
        ASSERT_EQ(static_cast<int>(a.tubes.size()), c.colors);
        // The map sorts by colour id. With exactly c.colors different ids, the lowest 0 and the
        // highest c.colors - 1, the ids must be 0 to c.colors - 1 without a gap.
        std::map<int, int> count;
        for (const TubeData& t : a.tubes) {
            EXPECT_EQ(static_cast<int>(t.liquids.size()), c.perTube);
            for (int id : t.liquids) ++count[id];
        }
        ASSERT_EQ(static_cast<int>(count.size()), c.colors);
        EXPECT_EQ(count.begin()->first, 0);
        EXPECT_EQ(count.rbegin()->first, c.colors - 1);
        for (auto [id, n] : count) EXPECT_EQ(n, c.perTube) << "colour " << id;
    }
    EXPECT_NE(LevelGenerator::SimpleGenerateLevel(3, 8, 4), LevelGenerator::SimpleGenerateLevel(4, 8, 4));

    // A negative colour count deals like zero colours: no tubes, and numberTube is 0 + 2.
    LevelData none = LevelGenerator::SimpleGenerateLevel(1, -3, 4);
    EXPECT_EQ(none.numberTube, 2);
    EXPECT_TRUE(none.tubes.empty());
}

TEST(LevelGenerator, ValidityRejectsOnlyItsOnePattern) {
    // Every tube is {top, filler, bottom}; tops 8 and 9 are never at a bottom.
    auto deal = [](std::vector<int> tops, std::vector<int> bottoms) {
        std::vector<std::vector<int>> tubes;
        for (std::size_t i = 0; i < bottoms.size(); ++i) tubes.push_back({tops[i], 9, bottoms[i]});
        return tubes;
    };
    // Colours 0 to 3 lie under two tubes and 4 to 7 under one, which makes 4 * 2 + 4 = 12 tubes.
    // The rejected deal has this shape plus exactly two of the colours 0 to 3 exactly twice on
    // top; the valid cases each break one part of that.
    const std::vector<int> bottoms = {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7};
    struct Case {
        const char* name;
        std::vector<std::vector<int>> tubes;
        bool valid;
    };
    std::vector<Case> cases = {
        {"two twice-bottom colours twice on top", deal({0, 0, 1, 1, 8, 8, 8, 8, 9, 9, 9, 9}, bottoms), false},
        {"one of them three times on top", deal({0, 0, 1, 1, 1, 8, 8, 8, 9, 9, 9, 9}, bottoms), true},
        {"three of them twice on top", deal({0, 0, 1, 1, 2, 2, 8, 8, 9, 9, 9, 9}, bottoms), true},
        {"only one of them twice on top", deal({0, 0, 1, 8, 8, 8, 8, 8, 9, 9, 9, 9}, bottoms), true},
        {"once-bottom colours on top do not count", deal({4, 4, 5, 5, 8, 8, 8, 8, 9, 9, 9, 9}, bottoms), true},
        {"five colours under two tubes",
         deal({0, 0, 1, 1, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9}, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 10}), true},
        {"three colours under one tube",
         deal({0, 0, 1, 1, 8, 8, 8, 8, 9, 9, 9}, {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6}), true},
    };
    // Empty tubes are not looked at.
    Case padded = cases[0];
    padded.name = "rejected pattern with empty tubes around";
    padded.tubes.insert(padded.tubes.begin(), std::vector<int>{});
    padded.tubes.push_back({});
    cases.push_back(padded);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelGenerator::TestLevelValid(FromTubes(c.tubes)), c.valid);
        // Authored ids far from the generator's are judged the same.
        for (int shift : {1000, -20}) {
            // A shift moves tops, fillers and bottoms alike, so the pattern stays while the ids
            // change. With -20, colour 0 becomes -20 and filler 9 becomes -11, which also covers
            // ids below zero.
            auto shifted = c.tubes;
            for (auto& t : shifted)
                for (int& ball : t) ball += shift;
            EXPECT_EQ(LevelGenerator::TestLevelValid(FromTubes(shifted)), c.valid) << "shifted by " << shift;
        }
    }
}

// The rejected pattern takes twelve filled tubes, and a deal fills one tube per colour, so 11
// colours or fewer cannot form it.
TEST(LevelGenerator, FewerThanTwelveFilledTubesAreAlwaysValid) {
    for (int colors = 1; colors <= 11; ++colors)
        for (int seed = 0; seed < 300; ++seed)
            ASSERT_TRUE(LevelGenerator::TestLevelValid(LevelGenerator::SimpleGenerateLevel(seed, colors, 4)))
                << colors << " colours, seed " << seed;
}

TEST(LevelGenerator, RejectedDealsAreRedealtNineThousandNineHundredNinetyNineSeedsLower) {
    // Seeds 23523 and 13524 both deal the rejected pattern with 12 colours.
    ASSERT_FALSE(LevelGenerator::TestLevelValid(LevelGenerator::SimpleGenerateLevel(23523, 12, 4)));
    ASSERT_FALSE(LevelGenerator::TestLevelValid(LevelGenerator::SimpleGenerateLevel(13524, 12, 4)));

    LogCapture log;
    // The seed goes 23523, 13524, 3525. The first two deals are rejected, and the result carries
    // the seed that passed, not the one asked for, so dealing 3525 directly gives the same level.
    GeneratedLevel got = LevelGenerator::GenerateValidLevel(23523, 12, 4);
    EXPECT_EQ(got.seed, 3525);
    EXPECT_EQ(got.rejected, 2);
    EXPECT_FALSE(got.budgetExhausted);
    EXPECT_EQ(got.levelData, LevelGenerator::SimpleGenerateLevel(3525, 12, 4));
    EXPECT_TRUE(LevelGenerator::TestLevelValid(got.levelData));
    // A line is logged per rejected deal, with that deal's seed and the number of rejections
    // before it.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Invalid Level Data 23523, Regenerating Count: 0",
                                                   "Invalid Level Data 13524, Regenerating Count: 1"}));
    EXPECT_EQ(LevelGenerator::SimpleGenerateValidLevel(23523, 12, 4), got.levelData);

    LogCapture quiet;
    GeneratedLevel first = LevelGenerator::GenerateValidLevel(5, 12, 4);
    EXPECT_EQ(first.seed, 5);
    EXPECT_EQ(first.rejected, 0);
    EXPECT_TRUE(quiet.Texts().empty());
}

TEST(LevelGenerator, ExhaustedBudgetFallsBackToSeed100001) {
    struct Case {
        int levelSeed;
        const char* secondLine;
        const char* lastRejection;
        const char* lastLine;
    };
    // 1001 deals step the seed down 1001 * 9999; near INT_MIN it wraps like 32-bit arithmetic.
    for (Case c : {Case{41, "Invalid Level Data -9958, Regenerating Count: 1",
                        "Invalid Level Data -9998959, Regenerating Count: 1000",
                        "SimpleGenerateValidLevel Exceed While: -10008958"},
                   Case{INT_MIN + 5, "Invalid Level Data 2147473654, Regenerating Count: 1",
                        "Invalid Level Data 2137484653, Regenerating Count: 1000",
                        "SimpleGenerateValidLevel Exceed While: 2137474654"}}) {
        SCOPED_TRACE(c.levelSeed);
        LogCapture log;
        int deals = 0;
        // The last argument stands in for the validity rule. Refusing each deal drives the loop to
        // the end of its budget, and deals counts the calls: the fallback level is not put to the
        // check, or the count would be 1002.
        GeneratedLevel got = LevelGenerator::GenerateValidLevel(c.levelSeed, 5, 4, [&](const LevelData&) {
            ++deals;
            return false;
        });
        EXPECT_EQ(deals, 1001);
        EXPECT_TRUE(got.budgetExhausted);
        EXPECT_EQ(got.seed, 100001);
        EXPECT_EQ(got.levelData, LevelGenerator::SimpleGenerateLevel(100001, 5, 4));
        // There are 1001 rejection lines and one closing line, so index 1000 is the last
        // rejection. For seed 41 it names 41 - 1000 * 9999 = -9998959, and the closing line names
        // the seed one step lower.
        ASSERT_EQ(log.Texts().size(), 1002u);
        EXPECT_EQ(log.Texts()[1], c.secondLine);
        EXPECT_EQ(log.Texts()[1000], c.lastRejection);
        EXPECT_EQ(log.Texts().back(), c.lastLine);
    }
}
