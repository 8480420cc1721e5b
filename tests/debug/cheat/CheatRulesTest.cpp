// The panel's pure rules: typed numbers read whole, the daily code.
#include "debug/cheat/CheatDailyCode.h"
#include "debug/cheat/CheatInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

using namespace Kelvo;

TEST(CheatInput, ReadsTheWholeTrimmedTextOrNothing) {
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<float> asFloat;
    };
    const Case cases[] = {
        {"12", 12, 12.f},         {"  12\t", 12, 12.f},   {"+7", 7, 7.f},         {"-3", -3, -3.f},
        {"12abc", {}, {}},        {"", {}, {}},           {"   ", {}, {}},        {"1.5", {}, 1.5f},
        {"1,5", {}, {}},          {"0x10", {}, {}},       {"2147483648", {}, 2147483648.f},
        {"nan", {}, {}},          {"inf", {}, {}},        {"1e999", {}, {}},      {"-0.25", {}, -0.25f},
        {"+-1", {}, {}},          {"1 2", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(CheatInput::ParseInt(c.text), c.asInt);
        EXPECT_EQ(CheatInput::ParseFloat(c.text), c.asFloat);
    }
    EXPECT_EQ(CheatInput::ParseInt64("9000000000"), 9000000000LL);
    EXPECT_FALSE(CheatInput::ParseDouble("1e400"));
}

namespace {
std::chrono::system_clock::time_point Utc(long long seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}
constexpr long long DEC_23_2026_235959 = 1798070399; // 2026-12-23 23:59:59 UTC
} // namespace

TEST(CheatDailyCode, GoldenValuesAroundMidnightUtc) {
    // Computed with a separate implementation of SplitMix64, not with this code.
    EXPECT_EQ(CheatDailyCode::For(Utc(DEC_23_2026_235959), 738214), "171274");
    EXPECT_EQ(CheatDailyCode::For(Utc(DEC_23_2026_235959 + 1), 738214), "136186");
    EXPECT_EQ(CheatDailyCode::For(Utc(DEC_23_2026_235959), 0), "240222");
    EXPECT_EQ(CheatDailyCode::For(Utc(DEC_23_2026_235959 + 1), 0), "812665");
    // The whole UTC day shares one code.
    EXPECT_EQ(CheatDailyCode::For(Utc(DEC_23_2026_235959 - 86399), 738214), "171274");
}

TEST(CheatDailyCode, IsAlwaysSixDigitsZeroPadded) {
    for (long long day = 0; day < 2000; ++day) {
        const std::string code = CheatDailyCode::For(Utc(day * 86400), 17);
        ASSERT_EQ(code.size(), 6u) << code;
        ASSERT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
    }
    // Before 1970 the day still starts at its own midnight.
    EXPECT_EQ(CheatDailyCode::For(Utc(-1), 5), CheatDailyCode::For(Utc(-86400), 5));
    EXPECT_NE(CheatDailyCode::For(Utc(-1), 5), CheatDailyCode::For(Utc(0), 5));
}
