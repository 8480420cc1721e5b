#include "core/MathHelper.h"

#include <cstdint>
#include <limits>

namespace Kelvo {

namespace {
// Truncating remainder in 64 bits, where neither the divisor's +1 nor INT_MIN % -1 can overflow.
std::int64_t Rem(std::int64_t value, std::int64_t divisor) { return value % divisor; }
} // namespace

int MathHelper::GetNextGoodDivideNumber(int current, int divisor) {
    if (divisor < 1) return current;
    const std::int64_t c = current;
    const std::int64_t d = divisor;
    std::int64_t r = c % d;
    if (r < 0) r += d;
    const std::int64_t next = c - r + d;
    if (next > std::numeric_limits<int>::max()) return current;
    return static_cast<int>(next);
}

int MathHelper::RepeatInt(int length, int value) {
    const std::int64_t span = static_cast<std::int64_t>(length) + 1;
    if (span == 0) return 0;
    return static_cast<int>(Rem(value, span));
}

int MathHelper::RepeatInt(int from, int to, int value) {
    const std::int64_t span = static_cast<std::int64_t>(to) - from + 1;
    if (span == 0) return from;
    return static_cast<int>(from + Rem(static_cast<std::int64_t>(value) - from, span));
}

float MathHelper::Remap(float origFrom, float origTo, float targetFrom, float targetTo, float value) {
    const float t = InvLerp(origFrom, origTo, value);
    return targetTo * t + (1 - t) * targetFrom;
}

float MathHelper::Lerp(float from, float to, float rel) { return to * rel + (1 - rel) * from; }

float MathHelper::InvLerp(float from, float to, float value) {
    if (to == from) return 0;
    return (value - from) / (to - from);
}

int MathHelper::ClampInt(int value, int min, int max) {
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

} // namespace Kelvo
