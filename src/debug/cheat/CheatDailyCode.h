#pragma once
// The panel's daily access code: six digits that change at midnight UTC and are
// never stored. Testers compute the same value with the same function.
#include <chrono>
#include <cstdint>
#include <string>

namespace Kelvo::CheatDailyCode {

/// One step of SplitMix64: advances state and returns the next draw.
std::uint64_t SplitMix64(std::uint64_t& state);

/// The code for the UTC day holding `now`: the whole hours from 1970-01-01 to the
/// start of that day plus `offset` seed SplitMix64, whose first draw taken
/// uniformly below 1,000,000 is printed as "%06d".
std::string For(std::chrono::system_clock::time_point now, std::int64_t offset);

} // namespace Kelvo::CheatDailyCode
