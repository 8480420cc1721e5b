#pragma once
// Random picks from the engine's shared source (not the seeded level source).
#include "engine/core/Random.h"

#include <cstddef>
#include <vector>

namespace Kelvo {

struct RandomUtils {
    /// A uniformly random element; a default T for an empty list (authored lists
    /// may be empty, and a missing text must not stop the game).
    template <class T> static T Sample(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
};

} // namespace Kelvo
