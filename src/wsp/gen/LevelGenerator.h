#pragma once
// Levels that are not authored are dealt from their level number, so every
// device plays the same level for the same number.
#include "wsp/gen/LevelData.h"

#include <functional>

namespace Kelvo::WSP {

/// A deal with the seed it was dealt from.
struct GeneratedLevel {
    LevelData levelData;
    /// The seed of this deal; FALLBACK_SEED when every retry was rejected.
    int seed = 0;
    /// Deals rejected before this one.
    int rejected = 0;
    /// The retry budget ran out and levelData is the untested fallback deal.
    bool budgetExhausted = false;
};

class LevelGenerator {
public:
    static constexpr int SEED_STEP = 9999;
    static constexpr int MAX_RETRY = 1000;
    static constexpr int FALLBACK_SEED = 100001;

    /// numberTypeBall colours of liquidPerTube balls each, shuffled with levelSeed and
    /// dealt into numberTypeBall tubes (top ball first), plus two empty tubes that have
    /// no entry. Negative counts are taken as 0.
    static LevelData SimpleGenerateLevel(int levelSeed, int numberTypeBall, int liquidPerTube);

    /// False only for the one rejected pattern: among the filled tubes four colours lie
    /// at the bottom of exactly two tubes and four at the bottom of exactly one, and of
    /// the first four exactly two are also on top of exactly two tubes.
    static bool TestLevelValid(const LevelData& levelData);

    /// The first accepted deal of levelSeed, levelSeed - 9999, ... (at most 1001 deals);
    /// the deal of FALLBACK_SEED when all are rejected. Rejections are logged.
    static LevelData SimpleGenerateValidLevel(int levelSeed, int numberTypeBall, int liquidPerTube);

    /// As SimpleGenerateValidLevel, also telling which seed the deal came from.
    static GeneratedLevel GenerateValidLevel(int levelSeed, int numberTypeBall, int liquidPerTube);

    /// The same retry loop with another acceptance test (the loop itself is what a
    /// caller of this overload wants to exercise).
    static GeneratedLevel GenerateValidLevel(int levelSeed, int numberTypeBall, int liquidPerTube,
                                             const std::function<bool(const LevelData&)>& accept);
};

} // namespace Kelvo::WSP
