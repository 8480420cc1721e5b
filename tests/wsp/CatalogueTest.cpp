// Which data a level number plays: the tutorial, the override list with its
// renumbering, the difficulty table with the palette cap, the special-level
// slots, and what happens to authored data that cannot be played.
#include "CatalogueFixture.h"

#include "wsp/CustomLevel.h"
#include "wsp/LevelCatalogue.h"
#include "wsp/ListCustomLevel.h"
#include "wsp/ListSpecialLevel.h"
#include "wsp/gen/LevelGenerator.h"

using namespace testboard;

namespace {
// Two colours of four balls each and one empty tube. The ids already start at 0, so renumbering
// leaves them alone. Tests splice this text in as the value of "levelTutorial", so it has to stay
// one complete JSON object.
constexpr const char* TUTORIAL = R"({"numberTube": 3, "tubes": [
    {"liquids": [0, 1, 1, 1]}, {"liquids": [1, 0, 0, 0]}, {"liquids": []}]})";

// The expected deal for a level played by number: the seed is level - 1, so level 7 with 3 colours
// is seed 6. Tests compare the whole LevelData with it, which works only while the generator gives
// the same result for the same arguments.
LevelData Generated(int level, int colors) { return LevelGenerator::SimpleGenerateValidLevel(level - 1, colors, 4); }
} // namespace

// A row reads as colours, first level, then two numbers for a recurring harder level. [4.9, 10.5,
// 3.2, 5.7] truncates to [4, 10, 3, 5]: 4 colours from level 10, with 5 at levels 12 and 15. Left
// at 10.5, the row would miss level 10, which would stay on 3 colours.
TEST_F(CatalogueTest, DifficultyRowsChooseTheColoursOfTheGeneratedLevel) {
    // Authored out of order and with fractions: sorted by first level and truncated.
    UseConfig(R"({"difficultConfigWSP": [[4.9, 10.5, 3.2, 5.7], [3, 1, 0, 0]]})");
    // Levels 1 and 9 are the two ends of the first row and 10 is the first level of the second.
    // The zeros in the first row mean no harder level there, so 9 keeps 3 colours.
    for (auto [level, colors] : {std::pair{1, 3}, {9, 3}, {10, 4}, {11, 4}, {12, 5}, {13, 4}, {15, 5}}) {
        SCOPED_TRACE(level);
        LevelData d = board->GetLevelData(level);
        EXPECT_EQ(DistinctColors(d), colors);
        // Counting colours alone would accept a deal from another seed; comparing the whole data
        // fixes the seed as well.
        EXPECT_EQ(d, Generated(level, colors)) << "seed level-1, four balls per colour";
    }
}

// The table asks for 8 colours from level 1 on, so whatever is dealt below 8 comes from the
// palette. Each step changes only which palette does the capping.
TEST_F(CatalogueTest, ColoursAreCappedByThePaletteLevelsArePlayedWith) {
    UseConfig(R"({"difficultConfigWSP": [[8, 1, 0, 0]]})");
    board->listColorReskinV3 = PlainPalette(6);
    const LevelData first = board->GetLevelData(7);
    // min(8 asked, 6 in the palette) = 6.
    EXPECT_EQ(DistinctColors(first), 6);

    // A hand-made level leaves its own, larger palette on the board; the next
    // level by number is still dealt for the palette it will be played with.
    auto* obj = engine::SceneObject::Create("Custom");
    // The palette of nine is larger than the 8 colours asked for. If the board's current palette
    // did the capping, the next deal would have 8 colours instead of 6.
    auto* custom = obj->AddComponent<CustomLevel>();
    custom->useDataBalls = true;
    custom->listColor = PlainPalette(9);
    board->SpawnLevel(*custom);
    // The comparison below means something only if the larger palette really is on the board,
    // hence an assertion that stops the test.
    ASSERT_EQ(board->listColor->Count(), 9);
    EXPECT_EQ(board->GetLevelData(7), first);

    board->listColorReskinV3 = nullptr; // no shipped palette: the one on the board caps
    board->listColor = PlainPalette(5);
    EXPECT_EQ(DistinctColors(board->GetLevelData(7)), 5);
}

// Both authored overrides list a single tube while the tutorial lists three, so the tube count
// tells which of them level 2 got.
TEST_F(CatalogueTest, TheTutorialWinsOverAnOverrideOfLevelTwo) {
    Install(std::string(R"({"levelTutorial": )") + TUTORIAL + R"(, "listCustomLevel": [
        {"level": 2, "data": {"numberTube": 2, "tubes": [{"liquids": [0, 0, 0, 0]}]}},
        {"level": 3, "data": {"numberTube": 2, "tubes": [{"liquids": [1, 1, 1, 1]}]}}]})");
    EXPECT_EQ(board->GetLevelData(2), board->levelTutorial);
    // The override of level 2 lists one tube, so three can only be the tutorial's.
    EXPECT_EQ(board->GetLevelData(2).tubes.size(), 3u);
    // The override of level 3 uses only id 1, which becomes 0. It also shows that the overrides
    // next to the tutorial still work.
    EXPECT_EQ(board->GetLevelData(3).tubes[0].liquids, (std::vector<int>{0, 0, 0, 0})) << "renumbered from 0";
}

namespace {
/// Content as the game reads it, with no scene: overrides of levels 4 (colours
/// counted from 1), 6 (from 0), 7 (data, replaced by the hand-made "high") and
/// 9 (the reshuffled hand-made "mixed").
std::shared_ptr<const LevelContent> PlainContent() {
    LevelContent content;
    // The same pair that Limits() builds, written out so that no board is needed: 12 palette
    // colours and a tube size of 4.
    const LevelContentLimits limits{12, 4};
    // Hand-made levels are read before the overrides because the entries for levels 7 and 9 refer
    // to them by id. "high" uses ids 5 and 6, which must come out as 0 and 1.
    content.ReadCustomLevels(nlohmann::ordered_json::parse(R"({"customLevels": [
        {"id": "high", "useDataBalls": true, "tubes": [{"colors": [5, 6, 6, 6]}, {"colors": [6, 5, 5, 5]}, {}]},
        {"id": "mixed", "useDataBalls": true, "shuffleBallColor": true, "tubes": [
            {"colors": [0, 1, 2, 3]}, {"colors": [3, 2, 1, 0]}, {"colors": [1, 0, 3, 2]}, {"colors": [2, 3, 0, 1]}, {}, {}]}],
        "listSpecialLevel": []})"),
                             LevelContent::CUSTOM_LEVELS_FILE, limits);
    // Levels 4 and 6 list fewer tubes than their numberTube, 4 of 5 and 2 of 3, which is accepted;
    // the reverse is one of the data problems tested further down.
    content.ReadLevels(nlohmann::ordered_json::parse(std::string(R"({"levelTutorial": )") + TUTORIAL + R"(,
        "listCustomLevel": [
        {"level": 4, "data": {"numberTube": 5, "tubes": [{"liquids": [1, 2, 3, 4]}, {"liquids": [4, 3, 2, 1]},
                                                        {"liquids": [2, 1, 4, 3]}, {"liquids": [3, 4, 1, 2]}]}},
        {"level": 6, "data": {"numberTube": 3, "tubes": [{"liquids": [0, 1, 1]}, {"liquids": [1, 0, 0]}]}},
        {"level": 7, "customLevel": "high"},
        {"level": 9, "customLevel": "mixed"}]})"),
                       LevelContent::LEVELS_FILE, limits);
    // Handed over as shared const content, so several catalogues can hold it and none can change
    // it.
    return std::make_shared<const LevelContent>(std::move(content));
}

// Returns the parsed configuration to the caller instead of putting it in the Pool as UseConfig
// does, so a catalogue built from it depends on its arguments only.
std::shared_ptr<const GameConfig> Config(const char* json) {
    return GameConfig::FromJson(nlohmann::ordered_json::parse(json), GameConfig::FILE_PATH);
}
} // namespace

// No scene, no App, no player record: the catalogue alone answers every kind of level.
TEST(LevelCatalogue, AnswersEveryKindOfLevelFromItsInputsAlone) {
    // Two rows, 3 colours from level 1 and 20 from level 10, and a palette of 12 that is smaller
    // than the second row asks for.
    const LevelCatalogue catalogue(Config(R"({"difficultConfigWSP": [[3, 1, 0, 0], [20, 10, 0, 0]]})"), PlainContent(),
                                   12);
    // An authored level is recognised by its first tube, while a generated one is compared whole
    // with Generated(level, colors). The colors field is therefore 0 and unread for authored
    // levels.
    struct Case {
        int level;
        LevelSource source;
        bool blind;
        std::vector<int> firstTube; ///< empty: a generated deal of `colors`
        int colors;
    };
    // The generated levels 5, 8 and 11 are blind, while 1 and 3 and the authored levels are not.
    // Level 8 is also a special-level slot, yet asking for it by number still gives a generated
    // deal. For level 11 the palette gives min(20, 12) = 12 colours.
    const Case cases[] = {
        {1, LevelSource::Generated, false, {}, 3},
        {2, LevelSource::Tutorial, false, {0, 1, 1, 1}, 0},
        {3, LevelSource::Generated, false, {}, 3},
        {4, LevelSource::Override, false, {0, 1, 2, 3}, 0}, // renumbered from 0
        {5, LevelSource::Generated, true, {}, 3},
        {6, LevelSource::Override, false, {0, 1, 1}, 0},
        {7, LevelSource::HandMade, false, {0, 1, 1, 1}, 0}, // the hand-made level, renumbered
        {8, LevelSource::Generated, true, {}, 3},
        {11, LevelSource::Generated, true, {}, 12}, // 20 colours asked, capped by the palette
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const CatalogueLevel l = catalogue.GetLevel(c.level);
        EXPECT_EQ(l.source, c.source);
        EXPECT_EQ(l.isBlindMode, c.blind);
        // Stops here on an empty answer, because the authored branch below indexes tubes[0].
        ASSERT_FALSE(l.levelData.tubes.empty());
        if (c.firstTube.empty())
            EXPECT_EQ(l.levelData, Generated(c.level, c.colors));
        else
            EXPECT_EQ(l.levelData.tubes[0].liquids, c.firstTube);
    }
    // "high" states neither a size nor a tube count. Its tubes get 4, the template's size, and
    // numberTube counts the three listed tubes, the empty one included.
    EXPECT_EQ(catalogue.GetLevel(7).levelData.tubes[0].tubeSize, 4);
    EXPECT_EQ(catalogue.GetLevel(7).levelData.numberTube, 3);
    // Renumbering 1..4 to 0..3 must work on a copy; an answer that depended on earlier calls would
    // differ here.
    EXPECT_EQ(catalogue.GetLevelData(4), catalogue.GetLevelData(4)) << "asking twice gives the same";

    // A reshuffled hand-made level depends on the normal-mode level it is played at, and only on it.
    const LevelData at9 = catalogue.GetLevelData(9), again = catalogue.GetLevelData(9, 9);
    // Without a second argument the level's own number serves as the normal-mode level, so (9) and
    // (9, 9) are the same deal.
    EXPECT_EQ(at9, again);
    EXPECT_NE(catalogue.GetLevelData(9, 10), at9);
    // The normal-mode level changes the deal but not where the level comes from.
    EXPECT_EQ(catalogue.GetLevel(9, 10).source, LevelSource::HandMade);
    // Level 7 is hand-made too but does not set shuffleBallColor, so being hand-made is not enough
    // to count as reshuffled.
    for (int level : {1, 2, 4, 7}) EXPECT_FALSE(catalogue.IsReshuffled(level)) << level;
    EXPECT_TRUE(catalogue.IsReshuffled(9));

    // Without configuration or content: three colours, and level 2 is dealt like any other.
    const LevelCatalogue bare(nullptr, nullptr);
    EXPECT_EQ(bare.GetLevel(2).source, LevelSource::Generated);
    EXPECT_EQ(bare.GetLevelData(2), Generated(2, GameConfig::DEFAULT_COLORS));
}

// The board plays what the catalogue it was given answers, with the player's
// normal-mode level seeding the reshuffle, and the catalogue's blind rule.
TEST_F(CatalogueTest, TheBoardSpawnsWhatItsCatalogueAnswers) {
    // One row gives 4 colours from level 1 on. PlainContent goes only into this catalogue and is
    // never installed on the board, so an override seen on the board must have come through the
    // catalogue.
    auto catalogue = std::make_shared<const LevelCatalogue>(Config(R"({"difficultConfigWSP": [[4, 1, 0, 0]]})"),
                                                            PlainContent(), 12);
    board->levelCatalogue = catalogue;
    // Each pair is the level to play and the player's normal-mode level. Level 9 appears with 9
    // and 19 so that the seed is seen to come from the player, not from the level number. Level 5
    // covers the blind rule.
    for (auto [level, normal] : {std::pair{2, 2}, {4, 4}, {5, 5}, {9, 9}, {9, 19}, {14, 14}}) {
        SCOPED_TRACE(level);
        // Set before spawning, because the board takes the reshuffle seed from the player's record
        // when it spawns the level.
        player->GetLevelModePlayInfo("NORMAL").level = normal;
        board->SpawnLevel(level);
        const CatalogueLevel l = catalogue->GetLevel(level, normal);
        EXPECT_EQ(board->levelData, l.levelData);
        EXPECT_EQ(board->isBlindMode, l.isBlindMode);
        // Checks the balls themselves, not just the data: both lists run top first, so they can be
        // compared directly.
        EXPECT_EQ(BoardColors(*board).front(), l.levelData.tubes.front().liquids);
    }
}

// TryGetLevelData hands out renumbered data while the list keeps the authored ids. Writing the
// renumbered ids back would change the asset merely by playing a level.
TEST_F(CatalogueTest, AnOverrideLookupLeavesTheStoredEntryAsAuthored) {
    auto* list = engine::SceneObject::Create("Overrides")->AddComponent<ListCustomLevel>();
    OverrideLevelData e;
    e.level = 4;
    e.data = std::make_shared<CustomLevelData>();
    // The smallest id is 1, so a lookup subtracts 1 and {1, 2, 2, 2} reads as {0, 1, 1, 1}.
    e.data->levelData = Level({{1, 2, 2, 2}, {2, 1, 1, 1}}, 3);
    list->listLevel.push_back(e);
    // A copy by value. The list entry and e refer to the same shared data, so comparing against
    // e.data would not notice a rewrite in place.
    const LevelData authored = e.data->levelData;

    LevelData read;
    ASSERT_TRUE(list->TryGetLevelData(4, read));
    EXPECT_EQ(read.tubes[0].liquids, (std::vector<int>{0, 1, 1, 1})) << "renumbered from 0";
    EXPECT_EQ(list->listLevel[0].data->levelData, authored) << "the asset is not rewritten";
    ASSERT_TRUE(list->TryGetLevelData(4, read));
    EXPECT_EQ(read.tubes[0].liquids, (std::vector<int>{0, 1, 1, 1}));

    // A level with no entry returns false and leaves the caller's data untouched, here still
    // default constructed.
    LevelData none;
    EXPECT_FALSE(list->TryGetLevelData(5, none));
    EXPECT_EQ(none, LevelData{});
}

// A slot is a positive level ending in 8. Its number is (level - 8) / 10 + 1, and the entry played
// is (number - 1) modulo the list size.
TEST(ListSpecialLevel, SlotsAreEightEighteenTwentyEightAndTheListRepeats) {
    // -2 lies ten below 8 but is no slot, so negative levels must not wrap into the pattern. The
    // largest int ends in 7 and checks the top of the range.
    for (int level : {7, 10, 6, -2, 0, 9, 17, 2147483647}) {
        SCOPED_TRACE(level);
        EXPECT_FALSE(ListSpecialLevel::IsSpecialLevel(level));
        EXPECT_EQ(ListSpecialLevel::GetSpecialLevelNumber(level), 0);
    }
    ListSpecialLevel list;
    // Starts at a value that is no slot number, so the check below shows that the number is
    // written even when there is nothing to play.
    int s = -1;
    EXPECT_EQ(list.GetSpecialLevel(8, s), nullptr) << "an empty list plays nothing";
    EXPECT_EQ(s, 1);
    list.levels.resize(2);
    // With two entries, 28 is slot 3 and (3 - 1) % 2 = 0 starts the list again. For 2147483638 the
    // number is 214748363 + 1 = 214748364, and 214748363 is odd, so entry 1. The arithmetic must
    // not overflow int on the way.
    for (auto [level, number, entry] : {std::tuple{8, 1, 0}, {18, 2, 1}, {28, 3, 0}, {38, 4, 1}, {2147483638, 214748364, 1}}) {
        SCOPED_TRACE(level);
        EXPECT_TRUE(ListSpecialLevel::IsSpecialLevel(level));
        EXPECT_EQ(ListSpecialLevel::GetSpecialLevelNumber(level), number);
        // The result points into list.levels rather than at a copy, so resizing that vector
        // invalidates it.
        EXPECT_EQ(list.GetSpecialLevel(level, s), &list.levels[entry]);
        EXPECT_EQ(s, number);
    }
    EXPECT_EQ(list.GetSpecialLevel(10, s), nullptr);
    // A level that is no slot resets the number to 0 instead of leaving the previous slot's value
    // in place.
    EXPECT_EQ(s, 0);
}

// Bad authored data must not stop a level from being played. One error line names the file and the
// entry, the entry is dropped, and the level number falls back to its generated deal.
TEST_F(CatalogueTest, DataProblemsAreLoggedOnceByFileAndEntryAndTheLevelIsGenerated) {
    const std::string tutorial = std::string(R"("levelTutorial": )") + TUTORIAL;
    // Wraps an override list together with a valid tutorial, so the entry under test is the only
    // possible source of an error.
    auto overrides = [&](const std::string& list) { return "{" + tutorial + R"(, "listCustomLevel": [)" + list + "]}"; };
    // Valid on its own; only listing it twice is a problem. Neither copy is then played, so the
    // result does not depend on their order.
    const std::string good7 = R"({"level": 7, "data": {"numberTube": 3, "tubes": [{"liquids": [0, 1]}, {"liquids": [1, 0]}]}})";
    struct Case {
        const char* what;
        std::string levels;
        std::string custom;
        std::string config; ///< empty: one row of 3 colours from level 1
        int level;
        int colors;         ///< of the generated fallback
        std::vector<std::string> logNames; ///< the one error line names all of these
    };
    // In the first case the only row starts at level 10, so level 3 gets the default 3 colours.
    // Ids 1 and 13 are renumbered to 0 and 12 before the palette check, so the message names 12,
    // not 13. A negative id is reported as authored, as -1, and is not shifted up to 0.
    const Case cases[] = {
        {"no row for level 1", overrides(""), NO_CUSTOM, R"({"difficultConfigWSP": [[5, 10, 0, 0]]})", 3, 3,
         {"config/game_config.json", "difficultConfigWSP", "level 1"}},
        {"an override with neither data nor a hand-made level", overrides(R"({"level": 7})"), NO_CUSTOM, "", 7, 3,
         {"config/wsp_levels.json", "listCustomLevel[0] (level 7)"}},
        {"an override without balls",
         overrides(R"({"level": 7, "data": {"numberTube": 3, "tubes": [{"liquids": []}]}})"), NO_CUSTOM, "", 7, 3,
         {"config/wsp_levels.json", "listCustomLevel[0] (level 7)", "no balls"}},
        {"an override without tubes", overrides(R"({"level": 7, "data": {}})"), NO_CUSTOM, "", 7, 3,
         {"config/wsp_levels.json", "listCustomLevel[0] (level 7)"}},
        {"two overrides of one level", overrides(good7 + "," + good7), NO_CUSTOM, "", 7, 3,
         {"config/wsp_levels.json", "listCustomLevel[0] and [1]", "level 7"}},
        {"a colour beyond the palette after renumbering",
         overrides(R"({"level": 7, "data": {"numberTube": 3, "tubes": [{"liquids": [1, 13]}, {"liquids": [13, 1]}]}})"),
         NO_CUSTOM, "", 7, 3, {"config/wsp_levels.json", "listCustomLevel[0] (level 7)", "colour id 12"}},
        {"a negative colour", overrides(R"({"level": 7, "data": {"numberTube": 3, "tubes": [{"liquids": [-1, 0]}]}})"),
         NO_CUSTOM, "", 7, 3, {"config/wsp_levels.json", "listCustomLevel[0] (level 7)", "colour id -1"}},
        {"more balls than the tube holds",
         overrides(R"({"level": 7, "data": {"numberTube": 2, "tubes": [{"liquids": [0, 0, 0], "tubeSize": 2}]}})"),
         NO_CUSTOM, "", 7, 3, {"config/wsp_levels.json", "listCustomLevel[0] (level 7)", "room for 2"}},
        {"tubes listed beyond numberTube",
         overrides(R"({"level": 7, "data": {"numberTube": 1, "tubes": [{"liquids": [0]}, {"liquids": [0]}]}})"),
         NO_CUSTOM, "", 7, 3, {"config/wsp_levels.json", "listCustomLevel[0] (level 7)"}},
        {"a member of the wrong type", overrides(R"({"level": 7, "data": {"numberTube": "three"}})"), NO_CUSTOM, "", 7,
         3, {"config/wsp_levels.json", "listCustomLevel[0] (level 7)", "numberTube"}},
        {"an override naming a missing hand-made level", overrides(R"({"level": 7, "customLevel": "nowhere"})"),
         NO_CUSTOM, "", 7, 3, {"config/wsp_levels.json", "listCustomLevel[0] (level 7)", "nowhere"}},
        {"a tutorial without balls",
         R"({"levelTutorial": {"numberTube": 2, "tubes": []}, "listCustomLevel": []})", NO_CUSTOM, "", 2, 3,
         {"config/wsp_levels.json", "levelTutorial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created afresh for each case and before the configuration is read, so it counts the
        // errors of both reading steps and none from the case before.
        LogCapture log;
        UseConfig(c.config.empty() ? R"({"difficultConfigWSP": [[3, 1, 0, 0]]})" : c.config);
        Install(c.levels, c.custom);
        // The check comes before any level is asked for, so the problem has to be reported while
        // loading, and once only. The conditional keeps the failure message from indexing an empty
        // list.
        ASSERT_EQ(log.Errors().size(), 1u) << (log.Errors().empty() ? "" : log.Errors()[0]);
        for (const std::string& name : c.logNames) EXPECT_NE(log.Errors()[0].find(name), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(board->GetLevelData(c.level), Generated(c.level, c.colors));
        board->SpawnLevel(c.level); // and it plays
        EXPECT_EQ(board->levelData, Generated(c.level, c.colors));
    }

    // Hand-made levels with a problem are left out of the special list.
    struct CustomCase {
        const char* what;
        const char* level;
        const char* logName;
    };
    // Each level has the id "x" and one fault. The wrong-type cases expect the path down to the
    // element, such as tubes[0].colors[1], because the entry index alone would not locate it in a
    // large file.
    const CustomCase customCases[] = {
        {"balls in the bonus tube",
         R"({"id": "x", "useDataBalls": true, "tubes": [{"colors": [0, 0, 0, 0]}, {"colors": [0], "bonus": true}]})",
         "bonus tube"},
        {"two bonus tubes",
         R"({"id": "x", "useDataBalls": true, "tubes": [{"colors": [0]}, {"bonus": true}, {"bonus": true}]})",
         "more than one bonus"},
        {"nothing to spawn", R"({"id": "x", "tubes": [{"colors": [0, 0, 0, 0]}]})", "neither useDataBalls"},
        {"a tube larger than the template", R"({"id": "x", "useDataBalls": true, "tubes": [{"size": 5, "colors": [0]}]})",
         "size 5"},
        {"a colour beyond the palette", R"({"id": "x", "useDataBalls": true, "tubes": [{"colors": [12]}]})",
         "colour id 12"},
        {"no balls", R"({"id": "x", "useTubeLayout": true, "tubes": [{"colors": []}]})", "no balls"},
        {"a colour of the wrong type", R"({"id": "x", "useDataBalls": true, "tubes": [{"colors": [0, "1"]}]})",
         "tubes[0].colors[1] should be an integer, not string"},
        {"a tube that is not an object", R"({"id": "x", "useDataBalls": true, "tubes": [{"colors": [0]}, 7]})",
         "tubes[1] should be an object, not number"},
        {"a switch that is not true or false", R"({"id": "x", "useDataBalls": 1, "tubes": [{"colors": [0]}]})",
         "useDataBalls should be a boolean, not number"},
    };
    for (const CustomCase& c : customCases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Only reads and installs nothing, so these problems must be found while reading. The
        // special list names "x", which no longer exists once the level is dropped, and that gives
        // the second error.
        LevelContent content = Read(overrides(""), std::string(R"({"customLevels": [)") + c.level +
                                                       R"(], "listSpecialLevel": [{"customLevel": "x"}]})");
        EXPECT_TRUE(content.customLevels.empty());
        EXPECT_TRUE(content.specialLevels.empty());
        // Stops the test on another count, because the lines below index both errors and rely on
        // their order.
        ASSERT_EQ(log.Errors().size(), 2u) << "the level, then the special entry naming it";
        // Index and id appear together, so the entry can be found even when ids repeat or are
        // missing.
        EXPECT_NE(log.Errors()[0].find("config/wsp_custom_levels.json: customLevels[0] \"x\""), std::string::npos)
            << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.logName), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[1].find("listSpecialLevel[0]"), std::string::npos) << log.Errors()[1];
    }
}
