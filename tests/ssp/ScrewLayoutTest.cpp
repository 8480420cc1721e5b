// What a screw-sort level is, from the authored rows and the level number
// alone: the seeded deal, the rows, the spacing, the starting holes, and the
// repairs of rows that could not be played.
#include "ssp/ListLevelConfigSSP.h"
#include "ssp/ScrewLevelLayout.h"

#include "engine/core/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Kelvo::SSP;

namespace {

// Returns a copy, so a test may change its rows without affecting another.
ListLevelConfigSSP Shipped() {
    auto loaded = ListLevelConfigSSP::Load();
    return *loaded;
}

// Takes the vector by value, so the caller's order survives. Used where the deal may shuffle and
// only the contents count.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(ListLevelConfigSSP, TheShippedRowsAreTheOnesTheEditingCommandWrites) {
    ListLevelConfigSSP fromCode;
    fromCode.SetDataFromCode();
    // Comparing the JSON of both catches a change made in the data file but not in the code, or
    // the other way round.
    EXPECT_EQ(Shipped().ToJson(), fromCode.ToJson());
    ASSERT_EQ(fromCode.levelConfigs.size(), 3u);
    EXPECT_EQ(fromCode.levelConfigs[0].numberRow, 1);
    EXPECT_EQ(fromCode.levelConfigs[1].numberRow, 2);
    EXPECT_EQ(fromCode.levelConfigs[2].numberScrew, 14);

    auto dir = std::filesystem::temp_directory_path() / "kelvo-ssp-save";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(fromCode.Save((dir / "rows.json").string()));
    std::ifstream in(dir / "rows.json");
    // Reads the saved file back through the normal parser, so writing and reading are checked as a
    // pair.
    EXPECT_EQ(ListLevelConfigSSP::FromJson(nlohmann::ordered_json::parse(in), "rows.json")->ToJson(), fromCode.ToJson());
    std::filesystem::remove_all(dir);
    // The whole path is gone by now. Save must report failure and not create the folders.
    EXPECT_FALSE(fromCode.Save((dir / "missing" / "rows.json").string()));
}

TEST(ListLevelConfigSSP, GetLevelConfigTakesTheLastRowAtOrBelowTheLevel) {
    ListLevelConfigSSP rows = Shipped();
    struct Case {
        // The levels sit on both sides of each boundary: 4 still uses the row of level 1 while 5
        // starts its own, likewise 9 and 10. Level 500 shows that the last row has no upper end.
        int level, screws;
    } cases[] = {{1, 3}, {4, 3}, {5, 10}, {9, 10}, {10, 14}, {500, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(rows.GetLevelConfig(c.level).numberScrew, c.screws);
    }
}

TEST(ListLevelConfigSSP, RowsThatCouldNotBePlayedAreRepairedWithOneLineEach) {
    // The numbers in a row are level, numberRow and numberScrew. Below the first row, that first
    // row is used; with no rows at all, the result is 1 row and 3 screws. Otherwise the bad number
    // alone is brought into range, so 3 rows become 2 while the 12 screws stay.
    struct Case {
        const char* what;
        std::vector<LevelConfig> rows;
        int level;
        int rowsWanted, screwsWanted;
        const char* logged;
    } cases[] = {
        {"no row at or below the level", {{3, 1, 4}, {6, 2, 9}}, 1, 1, 4, "no row at or below level 1"},
        {"no rows at all", {}, 7, 1, 3, "no rows at all"},
        {"no rows of holes", {{1, 0, 3}}, 2, 1, 3, "the row of level 1 asks for 0 rows"},
        {"three rows of holes", {{1, 3, 12}}, 2, 2, 12, "the row of level 1 asks for 3 rows"},
        {"no screws", {{1, 1, 0}}, 2, 1, 1, "the row of level 1 asks for 0 screws"},
        {"too many screws", {{1, 2, 100000}}, 2, 2, ListLevelConfigSSP::MAX_SCREW, "asks for 100000 screws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListLevelConfigSSP list;
        list.levelConfigs = c.rows;
        LogCapture log;
        LevelConfig got = list.GetLevelConfig(c.level);
        EXPECT_EQ(got.numberRow, c.rowsWanted);
        EXPECT_EQ(got.numberScrew, c.screwsWanted);
        // Checked before the layout is made, since that step goes through the same faulty list
        // again and could add lines of its own.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.logged), std::string::npos) << log.Errors()[0];

        // The repaired level is a real one: a hole more than screws, one of them empty.
        ScrewLevelLayout layout = ScrewLevelLayout::Make(list, c.level);
        // The layout takes the repaired number and not the one in the list: for 100000 screws it
        // has MAX_SCREW of them.
        EXPECT_EQ(static_cast<int>(layout.screwHole.size()), c.screwsWanted);
        EXPECT_EQ(static_cast<int>(layout.HoleLengths().size()), c.screwsWanted + 1);
        EXPECT_GE(layout.emptyHole, 0);
    }
}

TEST(ListLevelConfigSSP, AMalformedRowInTheFileIsLeftOut) {
    // Three of the five rows are bad, each in its own way: a number written as a string, a missing
    // field and a fraction. The last row is good, to show that reading goes on after a bad one.
    auto json = nlohmann::ordered_json::parse(R"({"levelConfigs": [
        {"level": 1, "numberRow": 1, "numberScrew": 3},
        {"level": "5", "numberRow": 2, "numberScrew": 10},
        {"level": 7, "numberRow": 2},
        {"level": 10, "numberRow": 2, "numberScrew": 14.5},
        {"level": 12, "numberRow": 2, "numberScrew": 12}]})");
    LogCapture log;
    auto list = ListLevelConfigSSP::FromJson(json, "rows.json");
    ASSERT_EQ(list->levelConfigs.size(), 2u);
    EXPECT_EQ(list->levelConfigs[1].level, 12);
    ASSERT_EQ(log.Errors().size(), 3u);
    // The index in the message counts the rows of the file, not those that were kept, so that an
    // editor can find the entry.
    EXPECT_NE(log.Errors()[0].find("rows.json: levelConfigs[1].level should be an integer, not string"), std::string::npos)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[1].find("levelConfigs[2].numberScrew is missing"), std::string::npos) << log.Errors()[1];
}

TEST(ScrewLevelLayout, ShippedLevelsOneFiveAndTen) {
    ListLevelConfigSSP rows = Shipped();
    // The hole count is one more than the screws of the matching row: 3 screws give 4 holes, 10
    // give 11 and 14 give 15. The columns top and bottom split that number over the rows, with the
    // odd hole at the bottom.
    struct Case {
        int level, rows, holes;
        float spacing;
        size_t top, bottom;
    } cases[] = {{1, 1, 4, 3.f, 4, 0}, {5, 2, 11, 2.f, 5, 6}, {10, 2, 15, 2.f, 7, 8}, {12, 2, 15, 2.f, 7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ScrewLevelLayout l = ScrewLevelLayout::Make(rows, c.level);
        EXPECT_EQ(l.numberRow, c.rows);
        EXPECT_EQ(l.spacing, c.spacing);
        EXPECT_EQ(l.top.size(), c.top);
        EXPECT_EQ(l.bottom.size(), c.bottom);
        std::vector<int> cycle;
        // Lengths repeat 0 to 4. For the 11 holes of level 5 that makes three of length 0 and two
        // each of 1, 2, 3 and 4.
        for (int i = 0; i < c.holes; ++i) cycle.push_back(i % 5);
        EXPECT_EQ(Sorted(l.HoleLengths()), Sorted(cycle));
        EXPECT_EQ(l.screwHole.size(), static_cast<size_t>(c.holes - 1));
        // In listScrew, -1 stands for the empty place; there is exactly one, and it comes last.
        EXPECT_EQ(std::count(l.levelData.listScrew.begin(), l.levelData.listScrew.end(), -1), 1);
        EXPECT_EQ(l.levelData.listScrew.back(), -1);
        // The wider row decides: level 5 has 6 holes at the bottom, 2 apart, so it is 12 wide.
        // Level 1 reaches the same 12 with 4 holes at 3.
        EXPECT_EQ(l.levelWidth, c.spacing * static_cast<float>(std::max(c.top, c.bottom)));

        // Every hole but one gets a screw, each hole at most one.
        std::vector<int> used = l.screwHole;
        used.push_back(l.emptyHole);
        std::vector<int> all;
        for (int i = 0; i < c.holes; ++i) all.push_back(i);
        EXPECT_EQ(Sorted(used), all);
    }
    // Level 1 deals the four lengths in a shuffled order: 2, 0, 1, 3.
    EXPECT_EQ(ScrewLevelLayout::Make(rows, 1).top, (std::vector<int>{2, 0, 1, 3}));
    // Level 5: five short holes, just enough for the top row, which keeps them unshuffled.
    ScrewLevelLayout five = ScrewLevelLayout::Make(rows, 5);
    EXPECT_EQ(five.top, (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(Sorted(five.bottom), (std::vector<int>{2, 2, 3, 3, 4, 4}));
    // Level 10: six short holes, topped up to seven with one long one.
    ScrewLevelLayout ten = ScrewLevelLayout::Make(rows, 10);
    // Lengths 0 and 1 count as short. In a cycle of 15 holes each length occurs three times, so
    // there are 6 short ones for the 7 places of the top row.
    EXPECT_EQ(std::count_if(ten.top.begin(), ten.top.end(), [](int h) { return h < 2; }), 6);
    EXPECT_TRUE(std::all_of(ten.bottom.begin(), ten.bottom.end(), [](int h) { return h > 1; }));
}

TEST(ScrewLevelLayout, TheSameLevelAlwaysGivesTheSameLayoutAndScrewsAvoidTheirOwnLength) {
    ListLevelConfigSSP rows = Shipped();
    bool someDiffer = false;
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE(level);
        // Two layouts are made from the same input; a random source that kept its state between
        // calls would make them differ.
        ScrewLevelLayout a = ScrewLevelLayout::Make(rows, level), b = ScrewLevelLayout::Make(rows, level);
        EXPECT_EQ(a.levelData.listScrew, b.levelData.listScrew);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.bottom, b.bottom);
        EXPECT_EQ(a.screwHole, b.screwHole);
        // Neighbouring levels may happen to share a top row, so one difference in the whole range
        // is enough. Level 1 has no level before it to compare with.
        if (level > 1) someDiffer |= a.top != ScrewLevelLayout::Make(rows, level - 1).top;

        // A screw starts in a hole of its own length only when every hole left had that length.
        std::vector<int> holes = a.HoleLengths();
        // Replays the deal: the list holds the holes still free when screw s was placed, its own
        // hole included, because that is removed only after the check. A screw of length 2 in a
        // hole of length 2 passes only if every hole in the list has length 2.
        std::vector<int> freeHoles;
        for (int i = 0; i < static_cast<int>(holes.size()); ++i) freeHoles.push_back(i);
        for (size_t s = 0; s < a.screwHole.size(); ++s) {
            int h = a.screwHole[s];
            if (holes[h] == a.screwLength[s]) {
                for (int f : freeHoles) EXPECT_EQ(holes[f], a.screwLength[s]) << "screw " << s;
            }
            freeHoles.erase(std::find(freeHoles.begin(), freeHoles.end(), h));
        }
    }
    EXPECT_TRUE(someDiffer) << "the seed changes the deal";
}

TEST(ScrewLevelLayout, SpacingRunsFromFourAtThreeHolesToTwoAtFive) {
    // Between 3 and 5 holes the spacing drops by 1 for each hole added, so 4 holes get 3. Outside
    // that range it stays at the nearer end: 2 holes are treated like 3, and 9 like 5.
    EXPECT_EQ(ScrewLevelLayout::SpacingFor(2), 4.f);
    EXPECT_EQ(ScrewLevelLayout::SpacingFor(3), 4.f);
    EXPECT_EQ(ScrewLevelLayout::SpacingFor(4), 3.f);
    EXPECT_EQ(ScrewLevelLayout::SpacingFor(5), 2.f);
    EXPECT_EQ(ScrewLevelLayout::SpacingFor(9), 2.f);
}
