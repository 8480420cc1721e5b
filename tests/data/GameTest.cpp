/*
 * Checks the run-time game record and the local clock it takes its times from. The field list is
 * walked through pointers to members, which ties each listed name to the member it reaches, and
 * the JSON tests read and write the same record. Tests that need a known time replace the clock's
 * source and must put the system clock back, because the source is shared by the whole process.
 */
#include "data/Game.h"
#include "data/JsonModule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

// Returns null for an unknown name. The callers below use the result unchecked, so they must pass
// names that are in the list.
const Game::FieldInfo* FindField(const std::string& name) {
    for (const Game::FieldInfo& field : Game::Fields())
        if (name == field.name) return &field;
    return nullptr;
}
} // namespace

TEST(Game, FieldListNamesEveryFieldInDeclarationOrder) {
    const std::vector<std::string> expected = {
        "isDebugReset", "emptyData", "abVersion", "timeDelayFullAds", "timeStartLevel", "timeEndLevel",
        "isSandBox", "isCustomLevel", "isFreeRule", "isHaveGiftBox", "isHaveSkillShuffle", "isAbVersion41",
        "isPrevewAddTube", "isCameraAutoFit", "isReskinVallor", "versionReskinVallor", "isMultipleMove",
        "isHaveShop", "isHaveProgressReward", "isHaveSpecialLevel", "isHaveSpecialLevelPopup",
        "isSpecialLevelFlashBanner", "isHaveCompanion", "isHaveBossLevel", "isHaveBossLevelPopup",
        "isBossLevelFlashBanner", "isFreeAddTubeIcon", "isHaveCombo"};
    std::vector<std::string> names;
    for (const Game::FieldInfo& field : Game::Fields()) names.emplace_back(field.name);
    EXPECT_EQ(names, expected);

    // A fresh record is all false and zero, and the names reach the members they say.
    Game game;
    for (const Game::FieldInfo& field : Game::Fields()) {
        SCOPED_TRACE(field.name);
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(game.*member)>;
                // Times are compared as ticks counted from year one. A value-built LocalDateTime
                // stands at 1970, which is not 0 ticks, so the general comparison below would not
                // fit.
                if constexpr (std::is_same_v<Value, LocalDateTime>)
                    EXPECT_EQ(LocalClock::ToTicks(game.*member), 0);
                else
                    EXPECT_EQ(game.*member, Value{});
            },
            field.member);
    }
    // std::get throws when the listed member has another type, so these lines check the type along
    // with the name.
    game.*std::get<bool Game::*>(FindField("isFreeRule")->member) = true;
    game.*std::get<int Game::*>(FindField("versionReskinVallor")->member) = 3;
    game.*std::get<float Game::*>(FindField("timeDelayFullAds")->member) = 30.f;
    EXPECT_TRUE(game.isFreeRule);
    EXPECT_FALSE(game.isMultipleMove);
    EXPECT_EQ(game.versionReskinVallor, 3);
    EXPECT_EQ(game.timeDelayFullAds, 30.f);
}

TEST(Game, TimeFinishLevelTruncatesTowardZero) {
    const std::int64_t start = 638'396'640'000'000'000;
    // 2.9 seconds give 2 and -2.9 give -2, where rounding down would give -3.
    const std::pair<std::int64_t, int> cases[] = {
        {29 * TICKS_PER_SECOND / 10, 2}, {-29 * TICKS_PER_SECOND / 10, -2}, {0, 0}, {3600 * TICKS_PER_SECOND, 3600}};
    for (const auto& [elapsed, seconds] : cases) {
        SCOPED_TRACE(elapsed);
        Game game;
        LocalClock::SetNowSource([&] { return LocalClock::FromTicks(start); });
        game.SetTimeStartLevel();
        LocalClock::SetNowSource([&] { return LocalClock::FromTicks(start + elapsed); });
        game.SetTimeEndLevel();
        // Puts the system clock back before the loop variables go, since the source above refers
        // to them.
        LocalClock::SetNowSource({});
        EXPECT_EQ(game.TimeFinishLevel(), seconds);
    }
}

TEST(Game, AuthoredRecordReadsPresentMembersOnly) {
    const JsonModule& json = JsonModule::Default();
    std::optional<Game> game =
        json.FromJson<Game>(R"({"isSandBox": true, "timeDelayFullAds": 12.5, "timeStartLevel": 42, "unknown": 1})");
    ASSERT_TRUE(game.has_value());
    EXPECT_TRUE(game->isSandBox);
    EXPECT_EQ(game->timeDelayFullAds, 12.5f);
    EXPECT_EQ(LocalClock::ToTicks(game->timeStartLevel), 42);
    EXPECT_FALSE(game->isHaveShop);
    // Compares the texts of two writes, which covers the written members without an equality
    // operator on the record.
    EXPECT_EQ(json.ToJson(*json.FromJson<Game>(json.ToJson(*game))), json.ToJson(*game));

    // One member of the wrong type rejects the whole record; it is not skipped.
    EXPECT_FALSE(json.FromJson<Game>(R"({"isSandBox": "yes"})").has_value());
}

TEST(LocalClock, TicksCountFromYearOneAndTamperedStampsAreClamped) {
    using namespace std::chrono;
    EXPECT_EQ(LocalClock::ToTicks(LocalDateTime{local_days{year{1970} / January / 1}}), 621'355'968'000'000'000);
    EXPECT_EQ(LocalClock::ToTicks(LocalDateTime{local_days{year{2024} / March / 1}} + hours{13}),
              638'448'480'000'000'000 + 13 * 3600 * TICKS_PER_SECOND);
    // A negative count is raised to 0 and a huge one lowered to MAX_TICKS, whose date is the last
    // day of year 9999.
    EXPECT_EQ(LocalClock::ToTicks(LocalClock::FromTicks(-5)), 0);
    EXPECT_EQ(LocalClock::ToTicks(LocalClock::FromTicks(INT64_MAX)), LocalClock::MAX_TICKS);
    EXPECT_EQ(year_month_day{floor<days>(LocalClock::FromTicks(LocalClock::MAX_TICKS))}, year{9999} / December / 31);
}

TEST(LocalClock, NowIsTheSystemClockShiftedByTheLocalOffset) {
    const char* saved = std::getenv("TZ");
    // Copied at once, because changing the environment may invalidate the pointer from getenv.
    const std::string savedTz = saved ? saved : "";
    // POSIX zone strings count westwards, so "XST-3" is three hours ahead of UTC and "YST+5" five
    // hours behind.
    const std::pair<const char*, int> zones[] = {{"UTC0", 0}, {"XST-3", 3 * 3600}, {"YST+5", -5 * 3600}};
    for (const auto& [zone, offsetSeconds] : zones) {
        SCOPED_TRACE(zone);
        ::setenv("TZ", zone, 1);
        ::tzset();
        const auto utc = std::chrono::system_clock::now();
        const std::int64_t utcTicks = std::chrono::duration_cast<Ticks>(utc.time_since_epoch()).count() +
                                      621'355'968'000'000'000;
        const std::int64_t local = LocalClock::NowTicks();
        // The two clocks are read one after the other, so five seconds of slack are allowed.
        EXPECT_NEAR(static_cast<double>(local - utcTicks), offsetSeconds * double(TICKS_PER_SECOND),
                    5.0 * TICKS_PER_SECOND);
    }
    // The zone belongs to the whole process and is restored, or removed if it was not set, for the
    // tests that follow.
    if (saved)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
