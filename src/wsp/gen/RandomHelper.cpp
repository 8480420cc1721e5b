#include "wsp/gen/RandomHelper.h"

#include "wsp/gen/SubtractiveGenerator.h"

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Kelvo {

int RandomHelper::Range(int min, int max) { return engine::Random::Range(min, max); }

float RandomHelper::Range(float min, float max) { return engine::Random::Range(min, max); }

int RandomHelper::RangeWithSeed(int seed, int min, int max) { return SubtractiveGenerator(seed).Next(min, max); }

engine::Vector3 RandomHelper::RandomPointInBounds(const engine::Bounds& bounds) {
    const engine::Vector3 lo = bounds.min();
    const engine::Vector3 hi = bounds.max();
    const float x = Range(lo.x, hi.x);
    const float y = Range(lo.y, hi.y);
    const float z = Range(lo.z, hi.z);
    return {x, y, z};
}

engine::Vector3 RandomHelper::GetRandomPointInsideCollider(const engine::BoxCollider2D& box) {
    const engine::Vector2 half = box.size * 0.5f;
    const float x = Range(-half.x, half.x);
    const float y = Range(-half.y, half.y);
    const engine::Vector3 local{box.offset.x + x, box.offset.y + y, 0.f};
    return box.transform().TransformPoint(local);
}

} // namespace Kelvo
