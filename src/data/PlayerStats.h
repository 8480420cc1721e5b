#pragma once
// What the player has done, kept in the player record for the statistics
// screen, the par results and the daily puzzle: wins by kind, perfect wins,
// the fewest taps per level, hints, taps, and the daily streak. Nothing here
// leaves the device.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Kelvo {

/// The kinds of level a win is counted under.
enum class WinKind { BallSort, ScrewSort, Daily };

struct PlayerStats {
    int winsBallSort = 0; ///< normal and hand-made ball-sort levels
    int winsScrewSort = 0;
    int winsDaily = 0;
    /// Wins in par taps or fewer.
    int perfectWins = 0;
    int hintsUsed = 0;
    /// Every tap that moved balls; an undo takes none back.
    int totalTaps = 0;
    /// Level key ("12", "daily 2027-01-05") -> the fewest taps it was won in.
    std::map<std::string, int> bestTaps;
    /// UTC day number of the last daily won; 0 for none.
    int dailyLastDay = 0;
    int dailyStreak = 0;
    int dailyBestStreak = 0;
    /// The latest confirmed day seen: a device clock set back below it does not move the day back.
    int dailySeenDay = 0;
    /// Bonus tubes the level of the progression had grown when a daily was
    /// started, handed back when it is played again; -1 while no daily is in play.
    int dailyHeldTubes = -1;
};

/// One win as the par rule judges it.
struct WinTally {
    /// Taps that moved balls in this level; undo never lowers it.
    int taps = 0;
    /// The proven fewest taps of the level as dealt; unknown while not solved.
    std::optional<int> par;
    /// The board really ended sorted (a skipped level did not).
    bool played = true;

    /// Won in par taps or fewer, by playing it.
    bool IsPerfect() const { return played && par && taps <= *par; }
};

/// Counts a win: its kind, and for a played ball-sort win its taps, its best and
/// whether it was perfect. Answers IsPerfect(). Counters stop at the int range.
bool RecordWin(PlayerStats& stats, WinKind kind, const std::string& levelKey, const WinTally& tally);

/// The streak as it stands on `today`: the last daily won today or yesterday keeps it, an older one has broken it.
int ShownDailyStreak(const PlayerStats& stats, int today);

struct DailyWinResult {
    /// The first win of that day: the prize is paid.
    bool firstToday = false;
    int streak = 0;
};
/// A daily won on `day`: the first win of a day counts the streak (the day after
/// the last one adds one, a missed day starts again at 1) and is paid; another
/// win of the same day changes nothing.
DailyWinResult RecordDailyWin(PlayerStats& stats, int day);

/// What the game knows of the time when it asks which day it is.
struct DailyClock {
    /// Seconds since 1970 UTC of the time server's last answer, if there is one.
    std::optional<std::int64_t> serverSeconds;
    /// Seconds since 1970 UTC by the device's own clock.
    std::int64_t deviceSeconds = 0;
    /// The time policy lets the device clock stand in when the server has not answered.
    bool deviceConfirms = true;
};
/// The UTC day the daily puzzle is dealt for: the server's day whenever it has
/// answered (the device clock then counts for nothing); otherwise, where the
/// policy allows it, the device's day, never before `seenDay`, so a clock set
/// back cannot bring back a day already played. Nothing when the policy wants
/// the server and it has not answered.
std::optional<int> ConfirmedDailyDay(const DailyClock& clock, int seenDay);

void to_json(nlohmann::ordered_json& j, const PlayerStats& v);
void from_json(const nlohmann::ordered_json& j, PlayerStats& v);

} // namespace Kelvo
