#pragma once
// The game's reproducible random source. Every deal that must look the same on
// every device (generated levels, recoloured authored levels, screw levels)
// draws from one of these, seeded; the shuffle booster uses an unseeded one.
#include "wsp/gen/SubtractiveGenerator.h"

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvo {

class RandomPro {
public:
    /// Seeded from the system tick count in milliseconds (not reproducible).
    RandomPro();
    explicit RandomPro(int seed) : m_RNG(seed) {}

    /// [0, max); consumes one draw even when max <= 0, which gives 0.
    int Next(int max) { return m_RNG.Next(max); }
    /// [min, max); consumes one draw even when max <= min, which gives min.
    int Next(int min, int max) { return m_RNG.Next(min, max); }
    /// [0, 1).
    double NextDouble() { return m_RNG.NextDouble(); }

    /// True or false, one draw.
    bool BinaryChoice() { return Next(0, 2) == 1; }
    /// [min, max], max included.
    int RangeFromTo(int min, int max);
    /// [min, max), max excluded.
    int Range(int min, int max) { return Next(min, max); }
    /// [min, max) for floats (max itself only by rounding).
    float Range(float min, float max) { return static_cast<float>((max - min) * NextDouble() + min); }

    /// A random entry; an empty list still consumes one draw and gives a default value.
    template <class List> auto Sample(const List& list) -> std::decay_t<decltype(list[0])>;

    /// In place, backwards: entry i-1 swaps with a random entry of [0, i).
    /// Lists of 0 or 1 entries consume no draw.
    template <class List> void Shuffle(List& list);
    /// RandomPro(seed).Shuffle(list), without seeding a generator where the
    /// draws of the seed are known in advance.
    template <class List> static void ShuffleSeeded(int seed, List& list);

    /// A point of the cube [-1, 1)^3 (1 only by rounding to float), coordinates drawn x, y, z.
    engine::Vector3 InsideUnitSphere();

    /// The first index whose running sum of weights exceeds total * NextDouble();
    /// 0 when none does (all weights zero, or an empty list).
    template <class W>
        requires std::is_arithmetic_v<W>
    int WeightRandom(const std::vector<W>& listWeight);

    /// The key at position WeightRandom(values) of the map's own iteration order
    /// (any range of key/weight pairs); a default key when the map is empty.
    template <class Map>
        requires requires(const Map& m) { std::begin(m)->second; }
    auto WeightRandom(const Map& map) -> std::decay_t<decltype(std::begin(map)->first)>;

    /// An entry passing the filter, each one equally likely: the indices are
    /// shuffled (drawing count-1 times) and the first that passes wins.
    /// Nothing when no entry passes or the list is empty.
    template <class T, class Filter> std::optional<T> SampleWhere(const std::vector<T>& list, Filter&& filter);

private:
    SubtractiveGenerator m_RNG;
    std::vector<int> m_ListIndex;
};

// ---------------------------------------------------------------------------

template <class List> auto RandomPro::Sample(const List& list) -> std::decay_t<decltype(list[0])> {
    const int count = static_cast<int>(std::size(list));
    const int index = Range(0, count);
    if (count == 0) return {};
    return list[static_cast<std::size_t>(index)];
}

template <class List> void RandomPro::Shuffle(List& list) {
    using std::swap;
    for (int i = static_cast<int>(std::size(list)); i > 1; --i) {
        const int j = Next(i);
        swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(i - 1)]);
    }
}

template <class List> void RandomPro::ShuffleSeeded(int seed, List& list) {
    using std::swap;
    const int count = static_cast<int>(std::size(list));
    std::int32_t draws[SubtractiveGenerator::FIRST_SAMPLES];
    if (count < 2) return; // nothing is drawn
    if (!SubtractiveGenerator::FirstSamples(seed, count - 1, draws)) {
        RandomPro(seed).Shuffle(list);
        return;
    }
    for (int i = count; i > 1; --i) {
        const int j = SubtractiveGenerator::Scale(draws[count - i], i);
        swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(i - 1)]);
    }
}

template <class W>
    requires std::is_arithmetic_v<W>
int RandomPro::WeightRandom(const std::vector<W>& listWeight) {
    // Sums stay in the weight's own type and meet the double draw unconverted, so
    // float and integer weights pick exactly what the authored tables were tuned on.
    W total{};
    for (const W& w : listWeight) total += w;
    const double r = total * NextDouble();
    W running{};
    for (std::size_t i = 0; i < listWeight.size(); ++i) {
        running += listWeight[i];
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

template <class Map>
    requires requires(const Map& m) { std::begin(m)->second; }
auto RandomPro::WeightRandom(const Map& map) -> std::decay_t<decltype(std::begin(map)->first)> {
    using Weight = std::decay_t<decltype(std::begin(map)->second)>;
    std::vector<Weight> weights;
    for (const auto& entry : map) weights.push_back(entry.second);
    const int index = WeightRandom(weights);
    if (weights.empty()) return {};
    auto it = std::begin(map);
    std::advance(it, index);
    return it->first;
}

template <class T, class Filter> std::optional<T> RandomPro::SampleWhere(const std::vector<T>& list, Filter&& filter) {
    m_ListIndex.clear();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) m_ListIndex.push_back(i);
    Shuffle(m_ListIndex);
    for (int i : m_ListIndex)
        if (filter(list[static_cast<std::size_t>(i)])) return list[static_cast<std::size_t>(i)];
    return std::nullopt;
}

} // namespace Kelvo
