#include "wsp/gen/LevelData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace Kelvo::WSP {

using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void Fail(const std::string& path, const char* wanted, const Json& j) {
    throw LevelDataReadError(path + " should be " + wanted + ", not " + j.type_name());
}

void RequireObject(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path.empty() ? std::string("the level") : path, "an object", j);
}

int ReadInt(const Json& j, const std::string& path) {
    if (!j.is_number_integer()) Fail(path, "an integer", j);
    bool fits = j.is_number_unsigned()
                    ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) throw LevelDataReadError(path + " does not fit a 32-bit integer");
    return static_cast<int>(j.get<std::int64_t>());
}

std::string Join(const std::string& path, const char* member) {
    return path.empty() ? std::string(member) : path + "." + member;
}

void ReadTube(const Json& j, TubeData& tube, const std::string& path) {
    RequireObject(j, path);
    if (auto it = j.find("liquids"); it != j.end()) {
        const std::string at = Join(path, "liquids");
        std::vector<int> liquids;
        if (!it->is_null()) {
            if (!it->is_array()) Fail(at, "an array", *it);
            liquids.reserve(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                liquids.push_back(ReadInt((*it)[i], at + "[" + std::to_string(i) + "]"));
        }
        tube.liquids = std::move(liquids);
    }
    if (auto it = j.find("tubeSize"); it != j.end()) tube.tubeSize = ReadInt(*it, Join(path, "tubeSize"));
}

} // namespace

void to_json(Json& j, const TubeData& tube) {
    j = Json::object();
    j["liquids"] = tube.liquids;
    j["tubeSize"] = tube.tubeSize;
}

void from_json(const Json& j, TubeData& tube) { ReadTube(j, tube, ""); }

void to_json(Json& j, const LevelData& level) {
    j = Json::object();
    j["numberTube"] = level.numberTube;
    Json tubes = Json::array();
    for (const TubeData& t : level.tubes) tubes.push_back(t);
    j["tubes"] = std::move(tubes);
}

void from_json(const Json& j, LevelData& level) {
    RequireObject(j, "");
    if (auto it = j.find("numberTube"); it != j.end()) level.numberTube = ReadInt(*it, "numberTube");
    if (auto it = j.find("tubes"); it != j.end()) {
        std::vector<TubeData> tubes;
        if (!it->is_null()) {
            if (!it->is_array()) Fail("tubes", "an array", *it);
            tubes.reserve(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                TubeData t;
                ReadTube((*it)[i], t, "tubes[" + std::to_string(i) + "]");
                tubes.push_back(std::move(t));
            }
        }
        level.tubes = std::move(tubes);
    }
}

} // namespace Kelvo::WSP
