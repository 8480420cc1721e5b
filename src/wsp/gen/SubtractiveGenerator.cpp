#include "wsp/gen/SubtractiveGenerator.h"

#include <limits>

namespace Kelvo {

namespace {
// a - b with 32-bit wrap-around: the unsigned subtraction is defined to wrap, and
// the conversion back to int32 is modular since C++20.
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

SubtractiveGenerator::SubtractiveGenerator(std::int32_t seed) {
    const std::int32_t sub = seed == std::numeric_limits<std::int32_t>::min() ? MBIG : (seed < 0 ? -seed : seed);
    std::int32_t mj = WrapSub(MSEED, sub);
    m_State[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        m_State[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, MBIG);
        mj = m_State[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            m_State[i] = WrapSub(m_State[i], m_State[1 + (i + 30) % 55]);
            if (m_State[i] < 0) m_State[i] = WrapAdd(m_State[i], MBIG);
        }
    }
    m_Next = 0;
    m_NextP = 21;
}

std::int32_t SubtractiveGenerator::InternalSample() {
    if (++m_Next >= 56) m_Next = 1;
    if (++m_NextP >= 56) m_NextP = 1;
    std::int32_t r = WrapSub(m_State[m_Next], m_State[m_NextP]);
    if (r == MBIG) --r;
    if (r < 0) r = WrapAdd(r, MBIG);
    m_State[m_Next] = r;
    return r;
}

std::int32_t SubtractiveGenerator::Next(std::int32_t max) {
    const double s = Sample();
    if (max <= 0) return 0;
    return static_cast<std::int32_t>(s * max);
}

std::int32_t SubtractiveGenerator::Next(std::int32_t min, std::int32_t max) {
    const double s = Sample();
    if (max <= min) return min;
    // The span is at most 2^32 - 1, exact in a double; s < 1 keeps the sum below max.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(s * static_cast<double>(range)) + min);
}

} // namespace Kelvo
