#include "wsp/gen/LevelData.h"

#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

namespace Kelvo::WSP {

using Json = nlohmann::ordered_json;

void to_json(Json& j, const TubeData& tube) {
    j = Json::object();
    j["liquids"] = tube.liquids;
    j["tubeSize"] = tube.tubeSize;
}

void from_json(const Json& j, TubeData& tube) {
    const engine::JsonObject object(j);
    object.OptionalList("liquids", tube.liquids);
    object.Optional("tubeSize", tube.tubeSize);
}

void to_json(Json& j, const LevelData& level) {
    j = Json::object();
    j["numberTube"] = level.numberTube;
    Json tubes = Json::array();
    for (const TubeData& t : level.tubes) tubes.push_back(t);
    j["tubes"] = std::move(tubes);
}

void from_json(const Json& j, LevelData& level) {
    const engine::JsonObject object(j);
    object.Optional("numberTube", level.numberTube);
    object.OptionalList("tubes", level.tubes);
}

} // namespace Kelvo::WSP
