#pragma once
// Picks for effects, notifications and screens. Sample and WeightRandom draw
// from the engine's source; Shuffle and SampleWithSeed share one RandomPro.
#include "wsp/gen/RandomPro.h"

#include "engine/core/Random.h"

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

namespace Kelvo {

class RandomUtils {
public:
    /// The shared generator of Shuffle, created unseeded on first use.
    static RandomPro& Rng();

    /// A uniformly random entry; a default value for an empty list.
    template <class List> static auto Sample(const List& list) -> std::decay_t<decltype(list[0])> {
        const int count = static_cast<int>(std::size(list));
        if (count == 0) return {};
        return list[static_cast<std::size_t>(engine::Random::Range(0, count))];
    }

    /// Reseeds the shared generator with seed, then picks with it; later Shuffle
    /// calls continue from that generator. A default value for an empty list.
    template <class List> static auto SampleWithSeed(const List& list, int seed) -> std::decay_t<decltype(list[0])> {
        Rng() = RandomPro(seed);
        const int count = static_cast<int>(std::size(list));
        const int index = Rng().Next(count);
        if (count == 0) return {};
        return list[static_cast<std::size_t>(index)];
    }

    /// The same in-place shuffle as RandomPro::Shuffle, on the shared generator.
    template <class List> static void Shuffle(List& list) { Rng().Shuffle(list); }

    /// The first index whose running sum exceeds an engine float in [0, total]; 0 when none does.
    template <class W> static int WeightRandom(const std::vector<W>& listWeight) {
        float total = 0;
        for (const W& w : listWeight) total += static_cast<float>(w);
        const float r = engine::Random::Range(0.f, total);
        float running = 0;
        for (std::size_t i = 0; i < listWeight.size(); ++i) {
            running += static_cast<float>(listWeight[i]);
            if (running > r) return static_cast<int>(i);
        }
        return 0;
    }
};

} // namespace Kelvo
