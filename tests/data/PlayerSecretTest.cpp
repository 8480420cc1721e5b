#include "data/JsonModule.h"
#include "data/PlayerSecret.h"

#include "engine/core/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Kelvo;
using Json = nlohmann::ordered_json;

namespace {


/// Sets the local clock for one test.
class ClockAt {
public:
    explicit ClockAt(std::int64_t ticks) { Set(ticks); }
    ~ClockAt() { LocalClock::SetNowSource({}); }
    void Set(std::int64_t ticks) {
        const LocalDateTime at = LocalClock::FromTicks(ticks);
        LocalClock::SetNowSource([at] { return at; });
    }
};

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

std::optional<PlayerSecret> Read(const std::string& text) {
    return JsonModule::Default().FromJson<PlayerSecret>(text, "PlayerData");
}

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
constexpr std::int64_t DAY_2024 = 638'396'640'000'000'000; // 2024-01-01 00:00 local

} // namespace

TEST(PlayerSecret, SetBossLevelFollowsTheNormalLevel) {
    struct Case {
        int normal, bossLevel, unlock;
    };
    const Case cases[] = {{1, 1, 5},   {2, 2, 5},   {5, 2, 5},  {6, 3, 10},
                          {10, 3, 10}, {11, 4, 15}, {0, 1, 0},  {INT_MAX, 429'496'731, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE("normal level " + std::to_string(c.normal));
        PlayerSecret p;
        p.gameMode = "BOSS";
        p.SetBossLevel(c.normal);
        EXPECT_EQ(p.bossMode.level, c.bossLevel);
        EXPECT_EQ(p.bossMode.levelUnlock, c.unlock);
        EXPECT_EQ(p.gameMode, std::optional<std::string>(""));
    }
}

TEST(PlayerSecret, CheatSetLevelMovesEveryModeAndDropsAddedTubes) {
    PlayerSecret p;
    p.wsp.minorTubeLevel = 2;
    p.CheatSetLevel(11);
    EXPECT_EQ(p.GetLevelModePlayInfo("NORMAL").level, 11);
    EXPECT_EQ(p.specialMode.level, 11);
    EXPECT_EQ(p.wsp.minorTubeLevel, 0);
    EXPECT_EQ(p.bossMode.level, 4);
    EXPECT_EQ(p.bossMode.levelUnlock, 15);
}

TEST(LevelModePlayInfo, UpdateNewLevelCountsFirstStartAndRetries) {
    PlayerSecret p;
    p.session = 4;
    LevelModePlayInfo& mode = p.specialMode;
    mode.level = 3;
    mode.countMove = 9;

    EXPECT_TRUE(mode.UpdateNewLevel(p));
    EXPECT_EQ(mode.countPlayLevel, 1);
    EXPECT_EQ(mode.levelFirstTime, 3);
    EXPECT_EQ(mode.levelTracking, 3);
    EXPECT_EQ(mode.levelUnlock, 3);
    EXPECT_EQ(mode.sessionStart, 4);
    EXPECT_EQ(mode.countMove, 0);

    p.session = 6;
    mode.countMove = 5;
    EXPECT_FALSE(mode.UpdateNewLevel(p));
    EXPECT_EQ(mode.countPlayLevel, 2);
    EXPECT_EQ(mode.sessionStart, 4) << "a retry keeps the session of the first start";
    EXPECT_EQ(mode.countMove, 0);
    EXPECT_EQ(mode.GetSessionCount(p.session), 3);

    mode.level = 2; // a lower level never lowers the unlock
    EXPECT_TRUE(mode.UpdateNewLevel(p));
    EXPECT_EQ(mode.levelUnlock, 3);
    EXPECT_EQ(mode.countPlayLevel, 1);
}

TEST(PlayerSecret, SaveLastPlayTimeNeverMovesBackwards) {
    const std::int64_t t1 = DAY_2024, t2 = DAY_2024 + 3600 * TICKS_PER_SECOND;
    ClockAt clock(t1);
    PlayerSecret p;
    EXPECT_EQ(LocalClock::ToTicks(p.GetLastPlayDateTime()), t1) << "no stamp yet: now";

    p.SaveLastPlayTime();
    EXPECT_EQ(p.lastTickPlayTime, 0);
    EXPECT_EQ(p.startTickPlayTime, t1);

    clock.Set(t2);
    p.SaveLastPlayTime();
    EXPECT_EQ(p.lastTickPlayTime, t1);
    EXPECT_EQ(p.startTickPlayTime, t2);

    clock.Set(t1 - 86400 * TICKS_PER_SECOND); // the device clock was set back a day
    p.SaveLastPlayTime();
    EXPECT_EQ(p.lastTickPlayTime, t2);
    EXPECT_EQ(p.startTickPlayTime, t2);
    EXPECT_EQ(LocalClock::ToTicks(p.GetLastPlayDateTime()), t2);
}

TEST(PlayerSecret, AddUserVersionKeepsAnEntryUnlessForced) {
    PlayerSecret p;
    p.AddUserVersion("1.2", "ab-3", false);
    p.AddUserVersion("1.2", "ab-4", false);
    EXPECT_EQ(p.dictUserVersion.at("1.2"), "ab-3");
    p.AddUserVersion("1.2", "ab-5", true);
    EXPECT_EQ(p.dictUserVersion.at("1.2"), "ab-5");
    p.AddUserVersion("1.3", "ab-5", false);
    EXPECT_EQ(p.dictUserVersion.size(), 2u);
}

TEST(PlayerSecret, FreshRecordBuildsNormalModeOnFirstUse) {
    PlayerSecret p;
    EXPECT_FALSE(p.normalMode.has_value());
    EXPECT_TRUE(Json(p)["normalMode"].is_null());

    LevelModePlayInfo& normal = p.GetLevelModePlayInfo();
    EXPECT_EQ(normal.level, 1);
    EXPECT_EQ(normal.levelUnlock, 1);
    EXPECT_EQ(normal.levelTracking, 1);
    EXPECT_EQ(normal.levelFirstTime, 0);
    EXPECT_EQ(Json(p)["normalMode"]["level"], 1);

    p.session = 1;
    normal.UpdateNewLevel(p);
    EXPECT_EQ(p.GetLevelTracking(), 0);
    p.bossMode.UpdateNewLevel(p); // a boss level started too: tracking 1 more
    EXPECT_EQ(p.GetLevelTracking(), 1);
}

TEST(PlayerSecret, GameModeChoosesTheModeRecord) {
    PlayerSecret p;
    LevelModePlayInfo* normal = &p.GetLevelModePlayInfo(std::nullopt);
    const std::pair<std::optional<std::string>, LevelModePlayInfo*> cases[] = {
        {"SPECIAL", &p.specialMode}, {"BOSS", &p.bossMode}, {"NORMAL", normal},
        {"", normal},                {" ", normal},         {"boss", normal}};
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode.value_or("null"));
        p.gameMode = mode;
        EXPECT_EQ(&p.GetLevelModePlayInfo(), expected);
    }
}

TEST(PlayerSecret, OlderRecordGainsNewFieldsAndBuildsNormalModeFromLegacy) {
    // Saved before the level modes, the shop, the gift box and the undo charges.
    const std::string older = R"({
        "session": 12, "gold": 350, "level": 7, "levelTracking": 7, "levelFirstTime": 6,
        "countPlayLevel": 2, "sessionStartLevel": 10, "isSoundOn": false,
        "wsp": {"numberAddTube": 2}, "retiredField": [1, 2, 3]
    })";
    std::optional<PlayerSecret> read = Read(older);
    ASSERT_TRUE(read.has_value());
    PlayerSecret& p = *read;
    EXPECT_EQ(p.session, 12);
    EXPECT_EQ(p.gold, 350);
    EXPECT_FALSE(p.isSoundOn);
    EXPECT_TRUE(p.isVibrateOn);
    EXPECT_EQ(p.wsp.numberAddTube, 2);
    EXPECT_EQ(p.wsp.numberUndo, 3) << "a nested member absent from the save keeps its default";
    EXPECT_FALSE(p.lastVersion.has_value());
    EXPECT_EQ(p.bossMode.level, 1);
    EXPECT_EQ(p.LevelSessionCount(), 3);
    ASSERT_FALSE(p.normalMode.has_value());

    const LevelModePlayInfo& normal = p.GetLevelModePlayInfo();
    EXPECT_EQ(normal.level, 7);
    EXPECT_EQ(normal.levelUnlock, 7);
    EXPECT_EQ(normal.levelTracking, 7);
    EXPECT_EQ(normal.levelFirstTime, 6);
    EXPECT_EQ(normal.levelCompleteFirstTime, 6);
    EXPECT_EQ(normal.sessionStart, 10);
    EXPECT_EQ(normal.countPlayLevel, 2);
    EXPECT_EQ(normal.countMove, 0);
}

TEST(PlayerSecret, RecordFromBeforeThemesAndCompanionsReadsThemAsAbsent) {
    // A save of the shop with backgrounds only: its choice of background stays, the
    // looks and companions are empty, so the first of each (free) is worn.
    const std::string older = R"({"gold": 90, "shopBG": {"select": "4", "unlock": ["1", "4"]}})";
    std::optional<PlayerSecret> read = Read(older);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->shopBG.select.value_or(""), "4");
    for (const ShopBackground* kind : {&read->shopTheme, &read->shopCompanion}) {
        EXPECT_FALSE(kind->select.has_value());
        EXPECT_TRUE(kind->unlock.empty());
        EXPECT_TRUE(kind->ads.empty());
    }
    // Written again, the record carries them, and reads them back as chosen.
    read->shopTheme.select = "crate";
    read->shopTheme.unlock = {"glass", "crate"};
    read->shopCompanion.ads = {"robot"};
    std::optional<PlayerSecret> again = Read(JsonModule::Default().ToJson(*read));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->shopTheme.select.value_or(""), "crate");
    EXPECT_EQ(again->shopTheme.unlock, (std::vector<std::string>{"glass", "crate"}));
    EXPECT_EQ(again->shopCompanion.GetAdsCount("robot"), 1);
    EXPECT_EQ(again->shopBG.select.value_or(""), "4");
}

TEST(PlayerSecret, StoredJsonKeepsDeclarationOrderAndNulls) {
    const Json fresh = PlayerSecret{};
    EXPECT_EQ(Keys(fresh), (std::vector<std::string>{
                               "lastTickPlayTime", "startTickPlayTime", "lastVersion", "session", "isNoAds", "gold",
                               "level", "levelTracking", "levelFirstTime", "countPlayLevel", "sessionStartLevel",
                               "dictUserVersion", "isSoundOn", "isVibrateOn", "wsp", "giftBox", "shopBG", "gameMode",
                               "gameModeTracking", "normalMode", "specialMode", "bossMode", "cooldownTime", "shopTheme",
                               "shopCompanion", "language", "stats"}));
    EXPECT_EQ(Keys(fresh["wsp"]), (std::vector<std::string>{"minorTubeLevel", "numberAddTube", "numberUndo"}));
    EXPECT_EQ(Keys(fresh["giftBox"]), (std::vector<std::string>{"progress", "count"}));
    EXPECT_EQ(Keys(fresh["shopBG"]), (std::vector<std::string>{"select", "unlock", "preUnlock", "ads"}));
    EXPECT_EQ(Keys(fresh["bossMode"]),
              (std::vector<std::string>{"level", "levelUnlock", "levelTracking", "levelFirstTime",
                                        "levelCompleteFirstTime", "sessionStart", "countPlayLevel", "countMove"}));
    EXPECT_EQ(Keys(fresh["cooldownTime"]), (std::vector<std::string>{"shopAdsGold"}));
    for (const char* nullable : {"lastVersion", "gameMode", "gameModeTracking", "normalMode", "language"}) {
        SCOPED_TRACE(nullable);
        EXPECT_TRUE(fresh[nullable].is_null());
    }
    EXPECT_TRUE(fresh["shopBG"]["select"].is_null());
    EXPECT_TRUE(fresh["dictUserVersion"].is_object());
}

TEST(PlayerSecret, EveryFieldSurvivesWriteAndRead) {
    PlayerSecret p;
    p.lastTickPlayTime = DAY_2024;
    p.startTickPlayTime = DAY_2024 + 1;
    p.lastVersion = "1.4.0";
    p.session = 9;
    p.isNoAds = true;
    p.gold = 1234;
    p.level = 40;
    p.levelTracking = 41;
    p.levelFirstTime = 39;
    p.countPlayLevel = 3;
    p.sessionStartLevel = 8;
    p.dictUserVersion = {{"1.3.0", "ab-2"}, {"1.4.0", "ab-5"}};
    p.isSoundOn = false;
    p.isVibrateOn = false;
    p.wsp = {1, 2, 0};
    p.giftBox = {2, 7};
    p.shopBG = {"bg_3", {"bg_1", "bg_3"}, {"bg_4"}, {"bg_4", "bg_4", "skin_2"}};
    p.gameMode = "SPECIAL";
    p.gameModeTracking = "BOSS";
    p.normalMode = LevelModePlayInfo{40, 40, 40, 40, 39, 8, 3, 12};
    p.specialMode = LevelModePlayInfo{5, 6, 5, 5, 4, 7, 2, 1};
    p.bossMode = LevelModePlayInfo{9, 45, 8, 8, 0, 6, 1, 4};
    p.cooldownTime.shopAdsGold = DAY_2024 - 5;
    p.shopTheme = {"neon", {"glass", "neon"}, {}, {"crate"}};
    p.shopCompanion = {"owl", {"cat", "owl"}, {}, {}};

    const std::string text = JsonModule::Default().ToJson(p);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact text";
    std::optional<PlayerSecret> back = Read(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(JsonModule::Default().ToJson(*back), text);
    EXPECT_EQ(back->shopBG.GetAdsCount("bg_4"), 2);
    EXPECT_EQ(back->shopBG.GetAdsCount("bg_9"), 0);
}

TEST(PlayerSecret, MemberOfTheWrongTypeMakesTheRecordUnreadable) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gold": "x"})", "gold"},
        {R"({"level": "7"})", "level"},
        {R"({"level": 7.9})", "level"},
        {R"({"session": 1e20})", "session"},
        {R"({"session": 1.5})", "session"},
        {R"({"gold": 99999999999})", "gold"},
        {R"({"isSoundOn": 1})", "isSoundOn"},
        {R"({"lastVersion": 5})", "lastVersion"},
        {R"({"wsp": {"numberUndo": true}})", "wsp.numberUndo"},
        {R"({"normalMode": {"level": "3"}})", "normalMode.level"},
        {R"({"wsp": null})", "wsp"},
        {R"({"normalMode": 3})", "normalMode"},
        {R"({"dictUserVersion": {"1.0": 5}})", "dictUserVersion"},
        {R"({"shopBG": {"unlock": ["a", 1]}})", "shopBG.unlock[1]"},
        {R"({"startTickPlayTime": -1e30})", "startTickPlayTime"},
        {R"([1, 2])", ""},
    };
    for (const auto& [text, member] : cases) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_FALSE(Read(text).has_value());
        std::vector<std::string> lines = log.Texts();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("PlayerData"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(member), std::string::npos) << lines[0];
    }
}

TEST(PlayerSecret, CountersReadFromASaveSaturateInsteadOfOverflowing) {
    std::optional<PlayerSecret> read = Read(R"({"session": 2147483647, "sessionStartLevel": -2147483648,
        "normalMode": {"levelTracking": 2147483647, "countPlayLevel": 2147483647, "sessionStart": -2147483648},
        "bossMode": {"levelTracking": 2147483647}, "specialMode": {"levelTracking": 2147483647}})");
    ASSERT_TRUE(read.has_value());
    PlayerSecret& p = *read;
    p.CountSession();
    EXPECT_EQ(p.session, INT_MAX);
    EXPECT_EQ(p.LevelSessionCount(), INT_MAX);
    EXPECT_EQ(p.normalMode->GetSessionCount(p.session), INT_MAX);
    EXPECT_EQ(p.GetLevelTracking(), INT_MAX);
    p.normalMode->level = p.normalMode->levelFirstTime; // a retry counts the play again
    EXPECT_FALSE(p.normalMode->UpdateNewLevel(p));
    EXPECT_EQ(p.normalMode->countPlayLevel, INT_MAX);

    p.bossMode.levelTracking = INT_MIN;
    p.specialMode.levelTracking = INT_MIN;
    p.normalMode->levelTracking = 0;
    EXPECT_EQ(p.GetLevelTracking(), INT_MIN);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(SaturatingAdd(40, 2), 42);
}

TEST(PlayerSecret, StoredLevelBelowOneReadsAsOne) {
    std::optional<PlayerSecret> read = Read(R"({"level": -4, "normalMode": {"level": 0},
        "specialMode": {"level": -2147483648}, "bossMode": {"level": 3}})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->level, 1);
    EXPECT_EQ(read->normalMode->level, 1);
    EXPECT_EQ(read->specialMode.level, 1);
    EXPECT_EQ(read->bossMode.level, 3);

    std::optional<PlayerSecret> legacy = Read(R"({"level": 0, "session": 2})");
    ASSERT_TRUE(legacy.has_value());
    EXPECT_EQ(legacy->GetLevelModePlayInfo("NORMAL").level, 1) << "normalMode built from the legacy level";
}

TEST(PlayerSecret, ObjectWithNoneOfItsMembersIsNotARecord) {
    LogCapture log;
    EXPECT_FALSE(Read("{}").has_value());
    EXPECT_FALSE(Read(R"({"someOtherRecord": 1})").has_value());
    EXPECT_EQ(log.Texts().size(), 2u);
    EXPECT_TRUE(Read(R"({"gold": 3})").has_value()) << "one known member is an older record";
}
