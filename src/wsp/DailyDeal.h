#pragma once
// The daily puzzle: one ball-sort level per UTC day, the same on every device,
// dealt by the level generator from the day number and a salt of its own, and
// kept only when the exact solver proves it can be won, with its par.
#include "wsp/gen/LevelData.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvo::WSP {

struct DailyLevel {
    /// Days since 1970-01-01 UTC.
    int day = 0;
    /// The generator's seed for this day's deal.
    int seed = 0;
    LevelData levelData;
    /// The proven fewest taps that win it; unknown only when no deal of the day could be proven.
    std::optional<int> par;
};

class DailyDeal {
public:
    /// Mixed into every day's seed, so the daily never deals a numbered level's board.
    static constexpr unsigned long long SALT = 0x6B656C766F646179ULL;
    /// A few minutes' play: eight colours of four balls, and two empty tubes.
    static constexpr int COLORS = 8;
    static constexpr int PER_TUBE = 4;
    /// Deals tried for a day before the last is kept unproven.
    static constexpr int MAX_DEALS = 8;
    /// 1970-01-01 to 9999-12-31, the dates a day may name.
    static constexpr int FIRST_DAY = 0;
    static constexpr int LAST_DAY = 2932896;

    /// The day's level. The same day always deals the same level and par: the
    /// proof's budget counts positions, never seconds.
    static DailyLevel Deal(int day);

    /// The UTC day of an instant (floored, so before 1970 is negative).
    static int DayOf(std::chrono::sys_seconds utc);
    /// "YYYY-MM-DD" of a day number.
    static std::string DateText(int day);
    /// The day number of "YYYY-MM-DD" (a real calendar date from FIRST_DAY to LAST_DAY); nothing otherwise.
    static std::optional<int> ParseDate(std::string_view text);
    /// The seed of the day's n-th deal.
    static int SeedOf(int day, int attempt);
};

} // namespace Kelvo::WSP
