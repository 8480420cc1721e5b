#include "wsp/gen/SubtractiveGenerator.h"

#include <cstddef>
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

// Seeding is where a deal spends most of its time. While the seed's magnitude is
// at most MSEED, every step of it keeps its values in [0, MBIG) and is exact
// arithmetic modulo MBIG, so each final state entry is (A * mj + B) mod MBIG of
// the first mj, with A and B fixed: worked out once, at compile time, by running
// the seeding on those pairs. The draws that follow are differences of state
// entries kept in [0, MBIG) the same way (their MBIG corner cannot occur), so
// the first draws have such a form too, and a fresh deal needs no state at all.
// Larger seeds pass through a negative mj, where the 32-bit wrap-around of the
// step-by-step seeding is the reference; they take it.
namespace {

constexpr std::uint64_t M = static_cast<std::uint64_t>(SubtractiveGenerator::MBIG);

struct Affine {
    std::uint64_t a = 0, b = 0; ///< value = (a * mj + b) mod MBIG
};

constexpr Affine Minus(Affine x, Affine y) { return {(x.a + M - y.a) % M, (x.b + M - y.b) % M}; }

struct SeedTable {
    std::array<Affine, 56> entry{};
    std::array<Affine, SubtractiveGenerator::FIRST_SAMPLES> sample{};
};

constexpr SeedTable MakeSeedTable() {
    SeedTable t;
    Affine mj{1, 0}, mk{0, 1};
    t.entry[55] = mj;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        t.entry[ii] = mk;
        mk = Minus(mj, mk);
        mj = t.entry[ii];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) t.entry[i] = Minus(t.entry[i], t.entry[1 + (i + 30) % 55]);
    std::array<Affine, 56> state = t.entry;
    for (int k = 0, next = 0, nextP = 21; k < SubtractiveGenerator::FIRST_SAMPLES; ++k) {
        if (++next >= 56) next = 1;
        if (++nextP >= 56) nextP = 1;
        state[next] = Minus(state[next], state[nextP]);
        t.sample[k] = state[next];
    }
    return t;
}

constexpr SeedTable SEED_TABLE = MakeSeedTable();

// The first draws' factors as separate 32-bit lists, which the loop below can
// take several at a time.
struct SampleFactors {
    std::array<std::uint32_t, SubtractiveGenerator::FIRST_SAMPLES> a{}, b{};
};
constexpr SampleFactors MakeSampleFactors() {
    SampleFactors f;
    for (int k = 0; k < SubtractiveGenerator::FIRST_SAMPLES; ++k) {
        f.a[k] = static_cast<std::uint32_t>(SEED_TABLE.sample[k].a);
        f.b[k] = static_cast<std::uint32_t>(SEED_TABLE.sample[k].b);
    }
    return f;
}
constexpr SampleFactors SAMPLE_FACTORS = MakeSampleFactors();

// x mod (2^31 - 1) for x < 2^63, by folding the high bits onto the low ones.
inline std::uint64_t ModMbig(std::uint64_t x) {
    x = (x & M) + (x >> 31);
    x = (x & M) + (x >> 31);
    return x >= M ? x - M : x;
}

} // namespace

namespace {
std::int32_t Magnitude(std::int32_t seed) {
    return seed == std::numeric_limits<std::int32_t>::min() ? SubtractiveGenerator::MBIG : (seed < 0 ? -seed : seed);
}
} // namespace

bool SubtractiveGenerator::FirstSamples(std::int32_t seed, int count, std::int32_t* out) {
    const std::int32_t sub = Magnitude(seed);
    if (sub > MSEED || count < 0 || count > FIRST_SAMPLES) return false;
    const auto mj = static_cast<std::uint32_t>(MSEED - sub);
    for (int k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        std::uint64_t x = static_cast<std::uint64_t>(SAMPLE_FACTORS.a[i]) * mj + SAMPLE_FACTORS.b[i];
        x = (x & M) + (x >> 31);
        x = (x & M) + (x >> 31);
        // x is below 2 MBIG: subtract MBIG unless that goes below 0, without a branch.
        const std::uint64_t r = x - M;
        out[k] = static_cast<std::int32_t>(r + ((std::uint64_t{0} - (r >> 63)) & M));
    }
    return true;
}

SubtractiveGenerator::SubtractiveGenerator(std::int32_t seed) {
    const std::int32_t sub = Magnitude(seed);
    if (sub <= MSEED) {
        const auto mj = static_cast<std::uint64_t>(MSEED - sub);
        for (int i = 1; i < 56; ++i) {
            const Affine& e = SEED_TABLE.entry[static_cast<std::size_t>(i)];
            m_State[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(ModMbig(e.a * mj + e.b));
        }
    } else {
        SeedStepByStep(sub);
    }
    m_Next = 0;
    m_NextP = 21;
}

void SubtractiveGenerator::SeedStepByStep(std::int32_t sub) {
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
}

SubtractiveGenerator SubtractiveGenerator::SeededStepByStep(std::int32_t seed) {
    SubtractiveGenerator g(0);
    g.m_State = {};
    g.SeedStepByStep(Magnitude(seed));
    g.m_Next = 0;
    g.m_NextP = 21;
    return g;
}

std::int32_t SubtractiveGenerator::Next(std::int32_t min, std::int32_t max) {
    const double s = Sample();
    if (max <= min) return min;
    // The span is at most 2^32 - 1, exact in a double; s < 1 keeps the sum below max.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(s * static_cast<double>(range)) + min);
}

} // namespace Kelvo
