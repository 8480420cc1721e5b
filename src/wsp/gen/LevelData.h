#pragma once
// The ball-sort level format: what the authored lists hold and the generator
// deals. Colour ids are palette indices, top ball first.
#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <vector>

namespace Kelvo::WSP {

struct TubeData {
    /// Colour ids, index 0 = the top ball, last = the bottom ball; empty = an empty tube.
    std::vector<int> liquids;
    /// Capacity in balls; 0 keeps the tube template's own capacity.
    int tubeSize = 0;

    bool operator==(const TubeData&) const = default;
};

struct LevelData {
    /// Tubes to build; those beyond `tubes` are built empty with the default capacity.
    int numberTube = 0;
    /// One entry per tube, in board order.
    std::vector<TubeData> tubes;

    bool operator==(const LevelData&) const = default;
};

/// Thrown by from_json when a member has the wrong type or an integer does not fit
/// 32 bits; what() names the member ("tubes[2].liquids[0] should be an integer, not string").
class LevelDataReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Members are written in declaration order. Reading leaves absent members as they
// were, ignores unknown ones, and takes null for a list as an empty list.
void to_json(nlohmann::ordered_json& j, const TubeData& tube);
void from_json(const nlohmann::ordered_json& j, TubeData& tube);
void to_json(nlohmann::ordered_json& j, const LevelData& level);
void from_json(const nlohmann::ordered_json& j, LevelData& level);

} // namespace Kelvo::WSP
