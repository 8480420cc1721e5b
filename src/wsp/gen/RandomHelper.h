#pragma once
// Random picks on the engine's shared source, for effects and screens: these
// are not reproducible across devices and must never shape a level.
#include "engine/core/Math.h"

namespace engine {
class BoxCollider2D;
}

namespace Kelvo {

class RandomHelper {
public:
    /// [min, max); min when the range is empty.
    static int Range(int min, int max);
    /// [min, max]; min when max <= min.
    static float Range(float min, float max);
    /// A fresh seeded generator's first Next(min, max): the same answer for the same seed.
    static int RangeWithSeed(int seed, int min, int max);
    /// Each coordinate uniform between the box's minimum and maximum.
    static engine::Vector3 RandomPointInBounds(const engine::Bounds& bounds);
    /// A point of the box in its own local space (centre offset, size), taken to world space.
    static engine::Vector3 GetRandomPointInsideCollider(const engine::BoxCollider2D& box);
};

} // namespace Kelvo
