#include "debug/cheat/CheatDailyCode.h"

#include <cstdio>
#include <limits>

namespace Kelvo::CheatDailyCode {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string For(std::chrono::system_clock::time_point now, std::int64_t offset) {
    using namespace std::chrono;
    const std::int64_t seconds = duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // Floor, not truncation: a clock before 1970 still lands on the start of its day.
    std::int64_t day = seconds / 86400;
    if (seconds % 86400 < 0) --day;
    std::uint64_t state = static_cast<std::uint64_t>(day * 24) + static_cast<std::uint64_t>(offset);

    constexpr std::uint64_t RANGE = 1'000'000;
    // Draws in the incomplete last block of the 64-bit range are skipped, so every code is equally likely.
    constexpr std::uint64_t LIMIT = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % RANGE;
    std::uint64_t draw = SplitMix64(state);
    while (draw >= LIMIT) draw = SplitMix64(state);

    char text[8];
    std::snprintf(text, sizeof text, "%06d", static_cast<int>(draw % RANGE));
    return text;
}

} // namespace Kelvo::CheatDailyCode
