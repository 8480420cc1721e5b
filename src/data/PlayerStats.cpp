/*
 * Applies wins to the statistics, keeps the daily streak and decides which day counts as today.
 * ConfirmedDailyDay turns clock readings into consecutive day numbers, the scale on which
 * RecordDailyWin and ShownDailyStreak compare days, so a difference of 1 means the next day.
 */
#include "data/PlayerStats.h"

#include "data/JsonMembers.h"
#include "data/PlayerSecret.h"

#include <algorithm>
#include <tuple>

namespace Kelvo {

bool RecordWin(PlayerStats& stats, WinKind kind, const std::string& levelKey, const WinTally& tally) {
    switch (kind) {
    case WinKind::BallSort: stats.winsBallSort = SaturatingAdd(stats.winsBallSort, 1); break;
    case WinKind::ScrewSort: stats.winsScrewSort = SaturatingAdd(stats.winsScrewSort, 1); break;
    case WinKind::Daily: stats.winsDaily = SaturatingAdd(stats.winsDaily, 1); break;
    }
    // A skipped level has been counted under its kind by now, but sets no best and is not perfect.
    if (kind == WinKind::ScrewSort || !tally.played) return false;
    const int taps = std::max(0, tally.taps);
    if (!levelKey.empty()) {
        // try_emplace leaves an existing best alone, so min decides: 20 stays against 25 and gives
        // way to 18.
        auto [it, added] = stats.bestTaps.try_emplace(levelKey, taps);
        if (!added) it->second = std::min(it->second, taps);
    }
    const bool perfect = tally.IsPerfect();
    if (perfect) stats.perfectWins = SaturatingAdd(stats.perfectWins, 1);
    return perfect;
}

int ShownDailyStreak(const PlayerStats& stats, int today) {
    if (stats.dailyLastDay <= 0) return 0;
    return today - stats.dailyLastDay <= 1 ? stats.dailyStreak : 0;
}

DailyWinResult RecordDailyWin(PlayerStats& stats, int day) {
    if (day <= stats.dailyLastDay) return {false, ShownDailyStreak(stats, day)};
    // Must read dailyLastDay before the next line moves it: after day 100 with streak 4, day 101
    // gives 5 and day 102 gives 1.
    stats.dailyStreak = stats.dailyLastDay > 0 && day - stats.dailyLastDay == 1 ? SaturatingAdd(stats.dailyStreak, 1) : 1;
    stats.dailyLastDay = day;
    stats.dailyBestStreak = std::max(stats.dailyBestStreak, stats.dailyStreak);
    return {true, stats.dailyStreak};
}

std::optional<int> ConfirmedDailyDay(const DailyClock& clock, int seenDay) {
    auto dayOf = [](std::int64_t seconds) {
        constexpr std::int64_t DAY = 86'400;
        // Rounds down, also below zero, where plain division would round -1 second up to day 0;
        // the clamp then bounds the result, so it fits an int.
        const std::int64_t d = seconds >= 0 ? seconds / DAY : -((-seconds + DAY - 1) / DAY);
        return static_cast<int>(std::clamp<std::int64_t>(d, 0, 2'932'896));
    };
    if (clock.serverSeconds) return dayOf(*clock.serverSeconds);
    if (!clock.deviceConfirms) return std::nullopt;
    // seenDay bounds the device's day alone; the server's day above is returned even when it is
    // earlier.
    return std::max(dayOf(clock.deviceSeconds), seenDay);
}

namespace {
constexpr auto PLAYER_STATS_MEMBERS = std::tuple{
    Member("winsBallSort", &PlayerStats::winsBallSort),
    Member("winsScrewSort", &PlayerStats::winsScrewSort),
    Member("winsDaily", &PlayerStats::winsDaily),
    Member("perfectWins", &PlayerStats::perfectWins),
    Member("hintsUsed", &PlayerStats::hintsUsed),
    Member("totalTaps", &PlayerStats::totalTaps),
    Member("bestTaps", &PlayerStats::bestTaps),
    Member("dailyLastDay", &PlayerStats::dailyLastDay),
    Member("dailyStreak", &PlayerStats::dailyStreak),
    Member("dailyBestStreak", &PlayerStats::dailyBestStreak),
    Member("dailySeenDay", &PlayerStats::dailySeenDay),
    Member("dailyHeldTubes", &PlayerStats::dailyHeldTubes),
};
} // namespace

void to_json(nlohmann::ordered_json& j, const PlayerStats& v) { WriteMembers(j, v, PLAYER_STATS_MEMBERS); }
void from_json(const nlohmann::ordered_json& j, PlayerStats& v) { ReadMembers(j, v, PLAYER_STATS_MEMBERS); }

} // namespace Kelvo
