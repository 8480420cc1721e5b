/*
 * Feeds a small difficulty table with good and bad rows to the config reader and checks that bad
 * rows are dropped one by one, each with its own error line.
 */
#include "data/GameConfig.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace Kelvo;

TEST(GameConfig, BadDifficultyRowsAreLeftOutWithALineNamingTheRowAndMember) {
    LogCapture log;
    auto config = GameConfig::FromJson(nlohmann::ordered_json::parse(R"({"difficultConfigWSP": [
        [3, 1, 0, 0], [4, "5", 0, 0], [4, 10], [0, 12, 0, 0], [5, 16, 4, 6], [9, 20, 0, 1e9], {"x": 1}
    ]})"), "game_config.json");

    // Source rows 0 and 4 survive and close up, so index 1 here is [5, 16, 4, 6]. The messages
    // still count rows as in the source.
    ASSERT_EQ(config->difficultConfigWSP.size(), 2u);
    EXPECT_EQ(config->difficultConfigWSP[1].FirstLevel(), 16);
    const std::vector<std::string> expected = {
        "game_config.json: difficultConfigWSP[1][1] should be a number, not string; the row is left out",
        "game_config.json: difficultConfigWSP[2] should be [colours, first level, period, periodic colours]; the row is left out",
        "game_config.json: difficultConfigWSP[3] asks for fewer than 1 colour; the row is left out",
        "game_config.json: difficultConfigWSP[5][3] is out of range; the row is left out",
        "game_config.json: difficultConfigWSP[6] should be an array, not object; the row is left out",
    };
    EXPECT_EQ(log.Errors(), expected);
}
