#pragma once
// The engine's shared random source (not the reproducible one: levels use the
// game's own seeded generator so every device deals the same level).
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
};

} // namespace engine
