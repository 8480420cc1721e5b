#include "wsp/gen/LevelGenerator.h"

#include "wsp/gen/RandomPro.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <map>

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
} // namespace

LevelData LevelGenerator::SimpleGenerateLevel(int levelSeed, int numberTypeBall, int liquidPerTube) {
    const int n = std::max(numberTypeBall, 0);
    const int k = std::max(liquidPerTube, 0);
    LevelData level;
    level.numberTube = n + 2;

    std::vector<int> pool;
    pool.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(k));
    for (int color = 0; color < n; ++color) pool.insert(pool.end(), static_cast<std::size_t>(k), color);
    RandomPro(levelSeed).Shuffle(pool);

    level.tubes.reserve(static_cast<std::size_t>(n));
    auto next = pool.begin();
    for (int t = 0; t < n; ++t, next += k) level.tubes.push_back(TubeData{std::vector<int>(next, next + k), 0});
    return level;
}

bool LevelGenerator::TestLevelValid(const LevelData& levelData) {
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
