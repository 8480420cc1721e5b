#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

struct Tube {
    std::vector<int> liquids;
    int tubeSize = 0;
};
void from_json(const Json& j, Tube& v) {
    const JsonObject o(j);
    o.OptionalList("liquids", v.liquids);
    o.Optional("tubeSize", v.tubeSize, JsonRange<int>{0, 64});
}

struct Level {
    int numberTube = 0;
    std::vector<Tube> tubes;
    std::optional<std::string> name;
    std::map<std::string, std::int64_t> stamps;
    float speed = 1;
    bool blind = false;
};
void from_json(const Json& j, Level& v) {
    const JsonObject o(j);
    o.Required("numberTube", v.numberTube, JsonRange<int>{1, 100});
    o.Optional("tubes", v.tubes);
    o.Optional("name", v.name);
    o.Optional("stamps", v.stamps);
    o.Optional("speed", v.speed);
    o.Optional("blind", v.blind);
    if (v.numberTube < static_cast<int>(v.tubes.size()))
        o.Fail("numberTube", JsonProblem::Invalid, "is below the number of tubes listed");
}

} // namespace

TEST(JsonReader, FailuresNameTheMemberAndWhatWasWrong) {
    struct Case {
        const char* text;
        JsonProblem problem;
        const char* member;
        const char* detail; // a part of the detail
    };
    const Case cases[] = {
        {R"({"numberTube": "7"})", JsonProblem::WrongType, "numberTube", "should be an integer, not string"},
        {R"({"numberTube": 7.9})", JsonProblem::WrongType, "numberTube", "should be an integer, not number"},
        {R"({"numberTube": 7.0})", JsonProblem::WrongType, "numberTube", "an integer"},
        {R"({"numberTube": 1e20})", JsonProblem::WrongType, "numberTube", "an integer"},
        {R"({"numberTube": 4294967297})", JsonProblem::OutOfRange, "numberTube", "32 bits"},
        {R"({"numberTube": 0})", JsonProblem::OutOfRange, "numberTube", "from 1 to 100"},
        {R"({"tubes": []})", JsonProblem::Missing, "numberTube", "is missing"},
        {R"({"numberTube": 3, "tubes": [{}, {"liquids": [1, "2"]}]})", JsonProblem::WrongType, "tubes[1].liquids[1]",
         "not string"},
        {R"({"numberTube": 3, "tubes": [{"tubeSize": 65}]})", JsonProblem::OutOfRange, "tubes[0].tubeSize", "0 to 64"},
        {R"({"numberTube": 3, "tubes": {"a": 1}})", JsonProblem::WrongType, "tubes", "an array, not object"},
        {R"({"numberTube": 3, "tubes": [5]})", JsonProblem::WrongType, "tubes[0]", "an object, not number"},
        {R"({"numberTube": 3, "name": 5})", JsonProblem::WrongType, "name", "a string"},
        {R"({"numberTube": 3, "stamps": {"first": true}})", JsonProblem::WrongType, "stamps.first", "an integer"},
        {R"({"numberTube": 3, "speed": 1e300})", JsonProblem::OutOfRange, "speed", "out of range"},
        {R"({"numberTube": 3, "blind": 1})", JsonProblem::WrongType, "blind", "a boolean, not number"},
        {R"({"numberTube": 1, "tubes": [{}, {}]})", JsonProblem::Invalid, "numberTube", "below the number"},
        {R"([1])", JsonProblem::WrongType, "", "should be an object, not array"},
        {R"(null)", JsonProblem::WrongType, "", "not null"},
        {R"({"numberTube": )", JsonProblem::NotJson, "", "is not JSON"},
        {R"({"numberTube": 1e400})", JsonProblem::NotJson, "", "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonResult<Level> read = ParseJsonAs<Level>(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error.problem, c.problem) << ToString(read.error.problem);
        EXPECT_EQ(read.error.member, c.member);
        EXPECT_NE(read.error.detail.find(c.detail), std::string::npos) << read.error.detail;
        EXPECT_NE(read.error.Message().find(c.member[0] ? c.member : "the value"), std::string::npos);
    }
}

TEST(JsonReader, PresentMembersAreReadAndAbsentOnesKeepTheStart) {
    Level start;
    start.speed = 2.5f;
    start.name = "kept";
    JsonResult<Level> read = ParseJsonAs<Level>(
        R"({"numberTube": 4, "tubes": [{"liquids": [0, 1], "tubeSize": 4}, {"liquids": null}], "unknown": [1],
            "stamps": {"a": 638396640000000000}, "blind": true})",
        start);
    ASSERT_TRUE(read) << read.error.Message();
    EXPECT_EQ(read.value->numberTube, 4);
    ASSERT_EQ(read.value->tubes.size(), 2u);
    EXPECT_EQ(read.value->tubes[0].liquids, (std::vector<int>{0, 1}));
    EXPECT_TRUE(read.value->tubes[1].liquids.empty()) << "null stands for the empty list";
    EXPECT_EQ(read.value->stamps.at("a"), 638396640000000000);
    EXPECT_EQ(read.value->speed, 2.5f);
    EXPECT_EQ(read.value->name, "kept");
    EXPECT_TRUE(read.value->blind);

    EXPECT_FALSE(ParseJsonAs<Level>(R"({"numberTube": 4, "name": null})", start).value->name.has_value());
}

TEST(JsonReader, TryReadJsonLetsAListLeaveOutItsBadEntries) {
    const Json list = Json::parse(R"([{"numberTube": 2}, {"numberTube": "x"}, {"numberTube": 3}])");
    std::vector<int> kept;
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Level level;
        if (auto error = TryReadJson([&] { ReadJson(list[i], level); }))
            problems.push_back(error->Within("levels[" + std::to_string(i) + "]").Message());
        else
            kept.push_back(level.numberTube);
    }
    EXPECT_EQ(kept, (std::vector<int>{2, 3}));
    EXPECT_EQ(problems, (std::vector<std::string>{"levels[1].numberTube should be an integer, not string"}));
}
