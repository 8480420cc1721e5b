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
    std::int32_t InternalSample() {
        if (++m_Next >= 56) m_Next = 1;
        if (++m_NextP >= 56) m_NextP = 1;
        // Wrap-around as 32-bit arithmetic: entries can be negative after the
        // seeding of seeds above MSEED.
        std::int32_t r = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_State[static_cast<unsigned>(m_Next)]) -
                                                   static_cast<std::uint32_t>(m_State[static_cast<unsigned>(m_NextP)]));
        if (r == MBIG) --r;
        if (r < 0) r = static_cast<std::int32_t>(static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(MBIG));
        m_State[static_cast<unsigned>(m_Next)] = r;
        return r;
    }
    /// A double in [0, 1).
    double Sample() { return InternalSample() * (1.0 / MBIG); }
    /// [0, max) for max >= 0; always consumes one draw, and gives 0 for max <= 0.
    std::int32_t Next(std::int32_t max) { return Scale(InternalSample(), max); }
    /// What Next(max) makes of the raw draw r.
    static std::int32_t Scale(std::int32_t r, std::int32_t max) {
        const double s = r * (1.0 / MBIG);
        if (max <= 0) return 0;
        return static_cast<std::int32_t>(s * max);
    }
    /// [min, max); always consumes one draw, and gives min when max <= min.
    std::int32_t Next(std::int32_t min, std::int32_t max);
    double NextDouble() { return Sample(); }

    /// Draws FirstSamples can give.
    static constexpr int FIRST_SAMPLES = 256;
    /// The first `count` raw draws (InternalSample) of a generator seeded with
    /// `seed`, computed without seeding one. False, writing nothing, when count
    /// is above FIRST_SAMPLES or |seed| above MSEED (those seed step by step).
    static bool FirstSamples(std::int32_t seed, int count, std::int32_t* out);

    /// Seeded by running every step of the seeding, as written; what the fast
    /// seeding of the constructor is checked against.
    static SubtractiveGenerator SeededStepByStep(std::int32_t seed);
    bool operator==(const SubtractiveGenerator&) const = default;

private:
    void SeedStepByStep(std::int32_t sub);

    std::array<std::int32_t, 56> m_State{};
    int m_Next = 0;
    int m_NextP = 21;
};

} // namespace Kelvo
