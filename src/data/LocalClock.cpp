/*
 * Turns the system clock's UTC instant into local wall time and converts between such times and
 * stored tick counts, with Now() preferring an installed source over the device clock.
 */
#include "data/LocalClock.h"

#include <algorithm>
#include <ctime>

namespace Kelvo {

namespace {
std::function<LocalDateTime()>& NowSource() {
    static std::function<LocalDateTime()> source;
    return source;
}

LocalDateTime DeviceNow() {
    using namespace std::chrono;
    const auto utc = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(utc);
    std::tm local{};
    long offset = 0;
    if (::localtime_r(&seconds, &local) != nullptr) offset = local.tm_gmtoff;
    // The offset is added to the UTC count, so 10:00 UTC with an offset of 7200 seconds yields
    // 12:00; if localtime_r fails, the offset stays 0 and the result is UTC.
    return LocalDateTime{duration_cast<Ticks>(utc.time_since_epoch()) + std::chrono::seconds{offset}};
}
} // namespace

LocalDateTime LocalClock::Origin() {
    using namespace std::chrono;
    return LocalDateTime{local_days{year{1} / January / 1}};
}

LocalDateTime LocalClock::FromTicks(std::int64_t ticks) {
    return Origin() + Ticks{std::clamp<std::int64_t>(ticks, 0, MAX_TICKS)};
}

std::int64_t LocalClock::ToTicks(LocalDateTime dateTime) { return (dateTime - Origin()).count(); }

LocalDateTime LocalClock::Now() {
    const auto& source = NowSource();
    return source ? source() : DeviceNow();
}

void LocalClock::SetNowSource(std::function<LocalDateTime()> source) { NowSource() = std::move(source); }

} // namespace Kelvo
