#pragma once
// The ball-sort level format: what the authored lists hold and the generator
// deals. Colour ids are palette indices, top ball first.
#include <nlohmann/json_fwd.hpp>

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

// Members are written in declaration order. Reading is the strict reader's
// (engine/core/JsonReader.h): absent members stay as they were, unknown ones are
// ignored, null for a list is an empty list, and a member of the wrong kind or an
// integer that does not fit 32 bits throws engine::JsonReadError naming the member
// ("tubes[2].liquids[0] should be an integer, not string").
void to_json(nlohmann::ordered_json& j, const TubeData& tube);
void from_json(const nlohmann::ordered_json& j, TubeData& tube);
void to_json(nlohmann::ordered_json& j, const LevelData& level);
void from_json(const nlohmann::ordered_json& j, LevelData& level);

} // namespace Kelvo::WSP
