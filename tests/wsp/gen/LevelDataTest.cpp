#include "wsp/gen/LevelData.h"

#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace Kelvo::WSP;
using Json = nlohmann::ordered_json;

namespace {
LevelData Read(const std::string& text, LevelData start = {}) {
    Json::parse(text).get_to(start);
    return start;
}
} // namespace

TEST(LevelData, WritesMembersInOrderAndReadsBackEqual) {
    LevelData level;
    level.numberTube = 5;
    level.tubes = {{{2, 1, 0, 1}, 0}, {{}, 3}, {{0, 2}, 4}};
    const std::string text = Json(level).dump();
    EXPECT_EQ(text, R"({"numberTube":5,"tubes":[{"liquids":[2,1,0,1],"tubeSize":0},)"
                    R"({"liquids":[],"tubeSize":3},{"liquids":[0,2],"tubeSize":4}]})");
    EXPECT_EQ(Read(text), level);
}

TEST(LevelData, AbsentMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
    LevelData start;
    start.numberTube = 7;
    start.tubes = {{{1}, 2}};
    EXPECT_EQ(Read(R"({"extra":{"x":[1,"y"]}})", start), start);

    LevelData got = Read(R"({"tubes":[{"liquids":[3,3]},{"tubeSize":2},{}],"version":"2"})", start);
    EXPECT_EQ(got.numberTube, 7);
    ASSERT_EQ(got.tubes.size(), 3u);
    EXPECT_EQ(got.tubes[0], (TubeData{{3, 3}, 0}));
    EXPECT_EQ(got.tubes[1], (TubeData{{}, 2}));
    EXPECT_EQ(got.tubes[2], TubeData{});

    // A null list is a level or tube without one.
    EXPECT_TRUE(Read(R"({"numberTube":3,"tubes":null})", start).tubes.empty());
    EXPECT_TRUE(Read(R"({"tubes":[{"liquids":null}]})").tubes[0].liquids.empty());
}

TEST(LevelData, WrongTypedMembersFailNamingTheMember) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"numberTube":"5"})", "numberTube should be an integer, not string"},
        {R"({"numberTube":4.5})", "numberTube should be an integer, not number"},
        {R"({"numberTube":4294967296})", "numberTube does not fit 32 bits"},
        {R"({"tubes":{"liquids":[]}})", "tubes should be an array, not object"},
        {R"({"tubes":[{"liquids":[1]},7]})", "tubes[1] should be an object, not number"},
        {R"({"tubes":[{"liquids":[1,true]}]})", "tubes[0].liquids[1] should be an integer, not boolean"},
        {R"({"tubes":[{"liquids":[1],"tubeSize":null}]})", "tubes[0].tubeSize should be an integer, not null"},
        {R"([1,2])", "the value should be an object, not array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LevelData level;
        try {
            Json::parse(c.json).get_to(level);
            ADD_FAILURE() << "read succeeded";
        } catch (const engine::JsonReadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
