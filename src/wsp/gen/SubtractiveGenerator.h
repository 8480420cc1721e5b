#pragma once
// The seeded generator behind every reproducible deal. Its output must be the
// same on every device, bit for bit, so the arithmetic is pinned down exactly:
// 32-bit two's-complement wrap-around wherever the sums can overflow.
#include <array>
#include <cstdint>

namespace Kelvo {

class SubtractiveGenerator {
public:
    static constexpr std::int32_t MBIG = 2147483647;
    static constexpr std::int32_t MSEED = 161803398;

    /// Any seed is accepted, the smallest 32-bit one included; s and -s give the
    /// same sequence, and so do the smallest seed and the largest.
    explicit SubtractiveGenerator(std::int32_t seed);

    /// The raw draw, in [0, MBIG); -1 is possible only in a corner of seeding that
    /// the reference sequence shares, and is kept for the same reason.
    std::int32_t InternalSample();
    /// A double in [0, 1).
    double Sample() { return InternalSample() * (1.0 / MBIG); }
    /// [0, max) for max >= 0; always consumes one draw, and gives 0 for max <= 0.
    std::int32_t Next(std::int32_t max);
    /// [min, max); always consumes one draw, and gives min when max <= min.
    std::int32_t Next(std::int32_t min, std::int32_t max);
    double NextDouble() { return Sample(); }

private:
    std::array<std::int32_t, 56> m_State{};
    int m_Next = 0;
    int m_NextP = 21;
};

} // namespace Kelvo
