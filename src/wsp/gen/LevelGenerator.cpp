#include "wsp/gen/LevelGenerator.h"

#include "wsp/gen/RandomPro.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>

namespace Kelvo::WSP {

namespace {
// Seeds step down by a fixed amount and may run past the smallest integer; the
// sequence of seeds wraps as 32-bit arithmetic does.
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::map<int, int> CountBy(const LevelData& level, bool bottom) {
    std::map<int, int> counts;
    for (const TubeData& t : level.tubes)
        if (!t.liquids.empty()) ++counts[bottom ? t.liquids.back() : t.liquids.front()];
    return counts;
}

// Colour ids a deal of the generator uses; counted in arrays, other ids in maps.
constexpr int SMALL_COLORS = 64;

// TestLevelValid over ids in [0, colors), colors <= SMALL_COLORS, without allocating.
bool TestSmallLevelValid(const LevelData& levelData, int colors) {
    int bottoms[SMALL_COLORS], tops[SMALL_COLORS];
    std::fill_n(bottoms, colors, 0);
    std::fill_n(tops, colors, 0);
    for (const TubeData& t : levelData.tubes) {
        if (t.liquids.empty()) continue;
        ++bottoms[t.liquids.back()];
        ++tops[t.liquids.front()];
    }
    int bottomOfTwo = 0, bottomOfOne = 0, alsoTopOfTwo = 0;
    for (int c = 0; c < colors; ++c) {
        bottomOfOne += bottoms[c] == 1;
        if (bottoms[c] != 2) continue;
        ++bottomOfTwo;
        alsoTopOfTwo += tops[c] == 2;
    }
    return bottomOfTwo != 4 || bottomOfOne != 4 || alsoTopOfTwo != 2;
}

} // namespace

LevelData LevelGenerator::SimpleGenerateLevel(int levelSeed, int numberTypeBall, int liquidPerTube) {
    const int n = std::max(numberTypeBall, 0);
    const int k = std::max(liquidPerTube, 0);
    LevelData level;
    level.numberTube = n + 2;

    const std::size_t balls = static_cast<std::size_t>(n) * static_cast<std::size_t>(k);
    // The shuffle runs in place on a stack buffer for the usual sizes.
    constexpr std::size_t STACK_BALLS = 256;
    int stackPool[STACK_BALLS];
    std::vector<int> heapPool;
    int* pool = stackPool;
    if (balls > STACK_BALLS) {
        heapPool.resize(balls);
        pool = heapPool.data();
    }
    for (int color = 0, i = 0; color < n; ++color)
        for (int b = 0; b < k; ++b) pool[i++] = color;
    std::span<int> all(pool, balls);
    RandomPro::ShuffleSeeded(levelSeed, all);

    level.tubes.resize(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        const int* from = pool + static_cast<std::size_t>(t) * static_cast<std::size_t>(k);
        level.tubes[static_cast<std::size_t>(t)].liquids.assign(from, from + k);
    }
    return level;
}

bool LevelGenerator::TestLevelValid(const LevelData& levelData) {
    // Rejection needs four colours at the bottom of two tubes and four at the bottom of one.
    size_t filled = 0;
    unsigned largest = 0; // of the ids at a bottom or a top, negative ones counting as huge
    for (const TubeData& t : levelData.tubes) {
        if (t.liquids.empty()) continue;
        ++filled;
        largest = std::max({largest, static_cast<unsigned>(t.liquids.back()), static_cast<unsigned>(t.liquids.front())});
    }
    if (filled < 12) return true;
    if (largest < SMALL_COLORS) return TestSmallLevelValid(levelData, static_cast<int>(largest) + 1);

    const std::map<int, int> bottoms = CountBy(levelData, true);
    auto colorsAtBottomOf = [&](int tubes) {
        return std::count_if(bottoms.begin(), bottoms.end(), [&](const auto& e) { return e.second == tubes; });
    };
    if (colorsAtBottomOf(2) != 4) return true;
    if (colorsAtBottomOf(1) != 4) return true;

    const std::map<int, int> tops = CountBy(levelData, false);
    int alsoTopOfTwo = 0;
    for (const auto& [color, count] : bottoms) {
        if (count != 2) continue;
        auto it = tops.find(color);
        if (it != tops.end() && it->second == 2) ++alsoTopOfTwo;
    }
    return alsoTopOfTwo != 2;
}

LevelData LevelGenerator::SimpleGenerateValidLevel(int levelSeed, int numberTypeBall, int liquidPerTube) {
    return GenerateValidLevel(levelSeed, numberTypeBall, liquidPerTube).levelData;
}

GeneratedLevel LevelGenerator::GenerateValidLevel(int levelSeed, int numberTypeBall, int liquidPerTube) {
    return GenerateValidLevel(levelSeed, numberTypeBall, liquidPerTube, &LevelGenerator::TestLevelValid);
}

GeneratedLevel LevelGenerator::GenerateValidLevel(int levelSeed, int numberTypeBall, int liquidPerTube,
                                                  const std::function<bool(const LevelData&)>& accept) {
    int seed = levelSeed;
    for (int attempt = 0; attempt <= MAX_RETRY; ++attempt) {
        LevelData level = SimpleGenerateLevel(seed, numberTypeBall, liquidPerTube);
        if (accept ? accept(level) : TestLevelValid(level)) return {std::move(level), seed, attempt, false};
        engine::Log::Infof("Invalid Level Data {}, Regenerating Count: {}", seed, attempt);
        seed = WrapSub(seed, SEED_STEP);
    }
    engine::Log::Warningf("SimpleGenerateValidLevel Exceed While: {}", seed);
    return {SimpleGenerateLevel(FALLBACK_SEED, numberTypeBall, liquidPerTube), FALLBACK_SEED, MAX_RETRY + 1, true};
}

} // namespace Kelvo::WSP
