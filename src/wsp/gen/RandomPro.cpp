#include "wsp/gen/RandomPro.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace Kelvo {

namespace {
// Milliseconds since boot, wrapped to 32 bits as a tick count does.
int TickCountMs() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
}
} // namespace

RandomPro::RandomPro() : m_RNG(TickCountMs()) {}

int RandomPro::RangeFromTo(int min, int max) {
    // max + 1 would overflow at the top of the range; the draw is the same either way.
    if (max == std::numeric_limits<int>::max()) {
        const double s = NextDouble();
        if (max < min) return min;
        const std::int64_t range = static_cast<std::int64_t>(max) - min + 1;
        return static_cast<int>(static_cast<std::int64_t>(s * static_cast<double>(range)) + min);
    }
    return Next(min, max + 1);
}

engine::Vector3 RandomPro::InsideUnitSphere() {
    const double a = NextDouble();
    const double b = NextDouble();
    const double c = NextDouble();
    return {static_cast<float>(2 * a - 1), static_cast<float>(2 * b - 1), static_cast<float>(2 * c - 1)};
}

} // namespace Kelvo
