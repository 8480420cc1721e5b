// The par rule, the daily streak and its day, and the statistics in the
// player record read by builds before and after they were added.
#include "data/JsonModule.h"
#include "data/PlayerSecret.h"
#include "data/PlayerStats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <string>

using namespace Kelvo;
using Json = nlohmann::ordered_json;

namespace {
constexpr std::int64_t DAY = 86'400;
constexpr int JAN_5_2027 = 20823; // days since 1970-01-01
} // namespace

TEST(PlayerStats, PerfectIsAPlayedWinInParTapsOrFewer) {
    struct Case {
        const char* what;
        int taps;
        std::optional<int> par;
        bool played;
        WinKind kind;
        bool perfect;
    };
    const Case cases[] = {
        {"exactly par", 14, 14, true, WinKind::BallSort, true},
        {"under par (a par proven on a board the player grew a tube on)", 12, 14, true, WinKind::BallSort, true},
        {"one over par", 15, 14, true, WinKind::BallSort, false},
        // Undo lowers the move count shown, never the taps: 16 taps with two undone is still 16.
        {"taps undone still count", 16, 14, true, WinKind::BallSort, false},
        {"par not known yet", 10, std::nullopt, true, WinKind::BallSort, false},
        {"skipped: never sorted by play", 0, 14, false, WinKind::BallSort, false},
        // A blind level's par is the level as dealt, hidden balls included: the same rule holds.
        {"blind level at its dealt par", 19, 19, true, WinKind::BallSort, true},
        {"daily puzzle at par", 26, 26, true, WinKind::Daily, true},
        {"screw sort has no par", 3, 3, true, WinKind::ScrewSort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerStats stats;
        const bool perfect = RecordWin(stats, c.kind, "12", {c.taps, c.par, c.played});
        EXPECT_EQ(perfect, c.perfect);
        EXPECT_EQ(stats.perfectWins, c.perfect ? 1 : 0);
        EXPECT_EQ(stats.winsBallSort + stats.winsScrewSort + stats.winsDaily, 1);
        EXPECT_EQ(stats.bestTaps.count("12"), c.played && c.kind != WinKind::ScrewSort ? 1u : 0u);
    }
}

TEST(PlayerStats, BestTapsKeepsTheFewestAndCountersStopAtTheTop) {
    PlayerStats stats;
    RecordWin(stats, WinKind::BallSort, "7", {20, 18, true});
    RecordWin(stats, WinKind::BallSort, "7", {18, 18, true});
    RecordWin(stats, WinKind::BallSort, "7", {25, 18, true});
    EXPECT_EQ(stats.bestTaps.at("7"), 18);
    EXPECT_EQ(stats.perfectWins, 1);
    EXPECT_EQ(stats.winsBallSort, 3);
    stats.perfectWins = INT_MAX;
    RecordWin(stats, WinKind::BallSort, "8", {1, 1, true});
    EXPECT_EQ(stats.perfectWins, INT_MAX);
}

TEST(PlayerStats, DailyStreakCountsDaysInARowAndPaysOncePerDay) {
    PlayerStats stats;
    struct Step {
        int day;
        bool paid;
        int streak, best;
    };
    const Step steps[] = {
        {JAN_5_2027, true, 1, 1},      {JAN_5_2027, false, 1, 1}, // a second win the same day pays nothing
        {JAN_5_2027 + 1, true, 2, 2},  {JAN_5_2027 + 2, true, 3, 3},
        {JAN_5_2027 + 4, true, 1, 3},  // a missed day starts again
        {JAN_5_2027 + 3, false, 1, 3}, // an older day than the last won is never paid
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("day " + std::to_string(s.day - JAN_5_2027));
        const DailyWinResult r = RecordDailyWin(stats, s.day);
        EXPECT_EQ(r.firstToday, s.paid);
        EXPECT_EQ(r.streak, s.streak);
        EXPECT_EQ(stats.dailyBestStreak, s.best);
    }
    // Shown on later days: kept the day after the last win, broken once a day is missed.
    EXPECT_EQ(ShownDailyStreak(stats, JAN_5_2027 + 5), 1);
    EXPECT_EQ(ShownDailyStreak(stats, JAN_5_2027 + 6), 0);
    EXPECT_EQ(ShownDailyStreak(PlayerStats(), JAN_5_2027), 0);
}

TEST(PlayerStats, DailyDayFollowsTheConfirmedTimeNotTheDeviceClock) {
    const std::int64_t noon = JAN_5_2027 * DAY + DAY / 2;
    struct Case {
        const char* what;
        DailyClock clock;
        int seenDay;
        std::optional<int> day;
    };
    const Case cases[] = {
        {"server answered, device clock a week back", {noon, noon - 7 * DAY, true}, JAN_5_2027, JAN_5_2027},
        {"server answered, device clock a week ahead", {noon, noon + 7 * DAY, true}, JAN_5_2027, JAN_5_2027},
        {"server answered, online policy", {noon, noon + 3 * DAY, false}, 0, JAN_5_2027},
        {"offline: device clock counts", {std::nullopt, noon, true}, 0, JAN_5_2027},
        {"offline: device clock set back stays on the day seen", {std::nullopt, noon - 3 * DAY, true}, JAN_5_2027,
         JAN_5_2027},
        {"online policy, no answer yet", {std::nullopt, noon, false}, JAN_5_2027, std::nullopt},
        {"one second before midnight UTC", {JAN_5_2027 * DAY - 1, 0, true}, 0, JAN_5_2027 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConfirmedDailyDay(c.clock, c.seenDay), c.day);
    }
}

TEST(PlayerStats, TheStreakSurvivesClockChangesAndPaysNothingTwice) {
    // Three days played by the server's day while the device clock wanders.
    PlayerStats stats;
    const std::int64_t day0 = JAN_5_2027 * DAY + 3600;
    for (int d = 0; d < 3; ++d) {
        const std::int64_t server = day0 + d * DAY;
        for (std::int64_t skew : {-10 * DAY, std::int64_t{0}, 5 * DAY}) {
            const std::optional<int> today = ConfirmedDailyDay({server, server + skew, true}, stats.dailySeenDay);
            ASSERT_TRUE(today);
            stats.dailySeenDay = std::max(stats.dailySeenDay, *today);
            const DailyWinResult r = RecordDailyWin(stats, *today);
            EXPECT_EQ(r.firstToday, skew == -10 * DAY) << "day " << d << " skew " << skew;
        }
    }
    EXPECT_EQ(stats.dailyStreak, 3);
    // Offline afterwards, the device set back a month: still the last day seen, so nothing new is paid.
    const std::optional<int> back = ConfirmedDailyDay({std::nullopt, day0 - 30 * DAY, true}, stats.dailySeenDay);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, JAN_5_2027 + 2);
    EXPECT_FALSE(RecordDailyWin(stats, *back).firstToday);
}

TEST(PlayerStats, OldRecordsReadWithoutStatsAndNewRecordsKeepTheOldMembers) {
    // A record as builds before the statistics stored it (no "stats" member).
    const std::string old = R"({"session":4,"gold":120,"level":9,"normalMode":{"level":9,"levelUnlock":9},
        "wsp":{"minorTubeLevel":1,"numberAddTube":0,"numberUndo":2},"cooldownTime":{"shopAdsGold":0}})";
    std::optional<PlayerSecret> read = JsonModule::Default().FromJson<PlayerSecret>(old, "PlayerData");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->gold, 120);
    EXPECT_EQ(read->stats.winsBallSort, 0);
    EXPECT_EQ(read->stats.dailyHeldTubes, -1);
    EXPECT_TRUE(read->stats.bestTaps.empty());

    // Written by this build: every member an older reader knows is there, unchanged and in its
    // place, and the statistics come last as one new member, which that reader skips as unknown.
    PlayerSecret fresh = *read;
    fresh.stats.winsDaily = 3;
    fresh.stats.bestTaps["9"] = 21;
    const Json written = Json::parse(JsonModule::Default().ToJson(fresh));
    ASSERT_TRUE(written.contains("stats"));
    EXPECT_EQ(std::prev(written.end()).key(), "stats");
    Json withoutStats = written;
    withoutStats.erase("stats");
    PlayerSecret noStats = *read;
    Json before = Json::parse(JsonModule::Default().ToJson(noStats));
    before.erase("stats");
    EXPECT_EQ(withoutStats, before);

    std::optional<PlayerSecret> again = JsonModule::Default().FromJson<PlayerSecret>(written.dump(), "PlayerData");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->stats.winsDaily, 3);
    EXPECT_EQ(again->stats.bestTaps.at("9"), 21);
    // A stats member of the wrong kind refuses the record, as any other member does.
    Json broken = written;
    broken["stats"]["winsDaily"] = "three";
    EXPECT_FALSE(JsonModule::Default().FromJson<PlayerSecret>(broken.dump(), "PlayerData"));
}
