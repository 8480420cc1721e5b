#pragma once
// Wall-clock stamps as the save record keeps them: 100-ns ticks since the start of
// year 1 in the device's local time.
#include <chrono>
#include <cstdint>
#include <functional>

namespace Kelvo {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
/// A local date-time; its tick count since year 1 is what the record stores.
using LocalDateTime = std::chrono::local_time<Ticks>;

class LocalClock {
public:
    /// Ticks of the last instant of year 9999, the latest stamp a record may hold.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    /// The start of year 1 (tick 0).
    static LocalDateTime Origin();
    /// A stamp from the record. Out-of-range stamps (a tampered save) are clamped to
    /// [0, MAX_TICKS] so date arithmetic never overflows.
    static LocalDateTime FromTicks(std::int64_t ticks);
    static std::int64_t ToTicks(LocalDateTime dateTime);

    /// The local time now: the system clock shifted by the local zone's UTC offset for
    /// this very instant (localtime_r's tm_gmtoff; this standard library has no
    /// time-zone database), so stamps follow summer time as the device shows it.
    static LocalDateTime Now();
    static std::int64_t NowTicks() { return ToTicks(Now()); }

    /// Replaces the clock behind Now(), so tests can set it back or forward; an empty
    /// source restores the device clock.
    static void SetNowSource(std::function<LocalDateTime()> source);
};

} // namespace Kelvo
