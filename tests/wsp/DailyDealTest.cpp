// The daily puzzle's deal: one level per UTC date, the same wherever it is
// dealt, different from day to day, and its par the proven optimum.
#include "wsp/DailyDeal.h"

#include "wsp/solver/Exact.h"

#include <gtest/gtest.h>

#include <set>

using namespace Kelvo::WSP;
namespace S = Kelvo::WSP::Solver;

namespace {

S::ExactPosition PositionOf(const LevelData& level) {
    S::LevelInput input;
    input.numberTube = level.numberTube;
    for (const auto& t : level.tubes) input.tubes.push_back({t.tubeSize, t.liquids});
    input.defaultTubeSize = 4;
    return S::PositionOfLevel(input);
}

} // namespace

TEST(DailyDeal, DatesReadAndPrintAsCalendarDays) {
    EXPECT_EQ(DailyDeal::ParseDate("1970-01-01"), 0);
    EXPECT_EQ(DailyDeal::ParseDate("2027-01-05"), 20823);
    EXPECT_EQ(DailyDeal::ParseDate("2028-02-29"), 21243);
    EXPECT_EQ(DailyDeal::ParseDate("9999-12-31"), DailyDeal::LAST_DAY);
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-05", "27-01-05", "2027-01-05x", "1969-12-31", "",
                            "2027/01/05", "２０２７-01-05"})
        EXPECT_FALSE(DailyDeal::ParseDate(bad)) << bad;
    for (int day : {0, 20823, 21243, DailyDeal::LAST_DAY})
        EXPECT_EQ(DailyDeal::ParseDate(DailyDeal::DateText(day)), day) << day;
    EXPECT_EQ(DailyDeal::DayOf(std::chrono::sys_seconds{std::chrono::seconds{20823LL * 86400 - 1}}), 20822);
}

TEST(DailyDeal, SameDateSameLevelOtherDatesOtherLevels) {
    const int jan5 = *DailyDeal::ParseDate("2027-01-05");
    const DailyLevel a = DailyDeal::Deal(jan5), b = DailyDeal::Deal(jan5);
    EXPECT_EQ(a.levelData, b.levelData);
    EXPECT_EQ(a.par, b.par);
    EXPECT_EQ(a.seed, b.seed);
    // A stored deal: a change to the generator, the salt or the size would change every player's day.
    ASSERT_FALSE(a.levelData.tubes.empty());
    EXPECT_EQ(a.levelData.tubes[0].liquids, (std::vector<int>{2, 3, 7, 0}));
    EXPECT_EQ(a.par, 26);

    std::set<std::vector<std::vector<int>>> seen;
    for (int d = 0; d < 30; ++d) {
        const DailyLevel level = DailyDeal::Deal(jan5 + d);
        EXPECT_EQ(level.levelData.numberTube, DailyDeal::COLORS + 2);
        std::vector<std::vector<int>> balls;
        for (const TubeData& t : level.levelData.tubes) balls.push_back(t.liquids);
        EXPECT_TRUE(seen.insert(balls).second) << "day " << d << " repeats an earlier deal";
    }
}

TEST(DailyDeal, ParIsTheProvenOptimumAndItsPlanWins) {
    const int jan5 = *DailyDeal::ParseDate("2027-01-05");
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE("day " + std::to_string(d));
        const DailyLevel level = DailyDeal::Deal(jan5 + d);
        ASSERT_TRUE(level.par);
        // Solved again from the level alone, with the default (larger) budget.
        S::ExactPosition position = PositionOf(level.levelData);
        const S::ExactResult r = S::SolveExact(position, S::MoveCount::Taps);
        ASSERT_EQ(r.outcome, S::ExactOutcome::Solved);
        EXPECT_EQ(r.count, *level.par);
        for (const S::Move& m : r.moves) ASSERT_TRUE(S::ApplyMove(position, m, S::MoveCount::Taps));
        EXPECT_TRUE(S::IsWon(position));
    }
}
