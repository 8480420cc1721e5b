/*
 * Checks the number helpers of MathHelper and the marker-based text cutting of StringHelper,
 * mostly by running tables of inputs through a single call per row. The rows lean towards the
 * edges: negative values, empty ranges, the limits of int, and markers that are missing, empty or
 * in the wrong order. As many rows share one EXPECT line, SCOPED_TRACE adds the inputs of the
 * failing row to the message.
 */
#include "core/MathHelper.h"
#include "core/StringHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using Kelvo::MathHelper;
using Kelvo::StringFormatter::StringHelper;

// The result lies strictly above the input, so 5 with divisor 5 gives 10, and -5 gives 0. A
// divisor of zero or less returns the input, and so does a next multiple that no longer fits:
// INT_MAX - 3 is itself a multiple of 4, and the next would overflow.
TEST(MathHelper, NextGoodDivideNumberIsTheNextMultipleAbove) {
    struct Case {
        int current, divisor, expected;
    };
    const Case cases[] = {
        {5, 5, 10},   {6, 5, 10},        {9, 5, 10},          {10, 5, 15},     {0, 1, 1},
        {-3, 5, 0},   {-5, 5, 0},        {-6, 5, -5},         {7, 0, 7},       {7, -2, 7},
        {INT_MAX - 3, 4, INT_MAX - 3},   {INT_MAX - 10, 4, INT_MAX - 7},     {INT_MIN, INT_MAX, -INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " / " << c.divisor);
        EXPECT_EQ(MathHelper::GetNextGoodDivideNumber(c.current, c.divisor), c.expected);
    }
}

// The length is the last index, so the span is length + 1: with length 2, a value of 4 gives 4 % 3
// = 1 and -4 gives -1. For INT_MAX that span no longer fits an int, so the sum needs a wider type.
TEST(MathHelper, RepeatIntWrapsWithTheSignOfTheValue) {
    struct Case {
        int length, value, expected;
    };
    const Case cases[] = {
        {2, 4, 1}, {2, 2, 2}, {2, 3, 0}, {0, 9, 0}, {2, -1, -1}, {2, -4, -1},
        {-1, 5, 0}, // an empty list has no index to wrap into
        {INT_MAX, INT_MIN, 0}, {INT_MAX, 5, 5}, {-2, 5, 0}, {-3, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " value " << c.value);
        EXPECT_EQ(MathHelper::RepeatInt(c.length, c.value), c.expected);
    }

    // The range form wraps the distance from the start: in 3..5, 10 gives 3 + 7 % 3 = 4. The
    // remainder keeps its sign, so 2 gives 3 - 1 = 2, which is below the range.
    struct RangeCase {
        int from, to, value, expected;
    };
    const RangeCase ranges[] = {
        {3, 5, 6, 3}, {3, 5, 5, 5}, {3, 5, 10, 4}, {3, 5, 2, 2}, {3, 5, 0, 3}, {3, 5, -1, 2}, {-2, 2, 3, -2},
        {4, 3, 9, 4}, // empty span
        {INT_MIN, INT_MAX, 7, 7},
    };
    for (const RangeCase& c : ranges) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " value " << c.value);
        EXPECT_EQ(MathHelper::RepeatInt(c.from, c.to, c.value), c.expected);
    }
}

// 15 lies 1.5 times along 0..10 and so lands at 100 + 1.5 * 100 = 250. Reversed ranges work as
// well: 2.5 in 10..0 is 0.75.
TEST(MathHelper, RemapLerpAndInvLerpAreUnclamped) {
    struct Case {
        float origFrom, origTo, targetFrom, targetTo, value, expected;
    };
    const Case cases[] = {
        {0, 10, 100, 200, 15, 250}, {0, 10, 100, 200, 5, 150}, {0, 10, 100, 200, -10, 0},
        {10, 0, 0, 1, 2.5f, 0.75f}, {3, 7, 1, -1, 7, -1},
        {4, 4, 100, 200, 9, 100}, // a single-point range maps to its start, not NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.origFrom << ".." << c.origTo);
        EXPECT_FLOAT_EQ(MathHelper::Remap(c.origFrom, c.origTo, c.targetFrom, c.targetTo, c.value), c.expected);
    }
    EXPECT_FLOAT_EQ(MathHelper::Lerp(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(MathHelper::Lerp(2, 4, -1), 0);
    EXPECT_FLOAT_EQ(MathHelper::InvLerp(2, 4, 5), 1.5f);
    EXPECT_EQ(MathHelper::InvLerp(2, 2, 5), 0);
}

TEST(MathHelper, ClampIntAppliesMinThenMax) {
    EXPECT_EQ(MathHelper::ClampInt(5, 0, 3), 3);
    EXPECT_EQ(MathHelper::ClampInt(-5, 0, 3), 0);
    EXPECT_EQ(MathHelper::ClampInt(2, 0, 3), 2);
    EXPECT_EQ(MathHelper::ClampInt(2, 5, 1), 1); // min above max: max wins
}

TEST(StringHelper, RemoveBetweenCutsTheFirstNonEmptyMarkedSpan) {
    struct Case {
        const char* text;
        const char* start;
        const char* end;
        const char* expected;
    };
    // The end marker is looked for only after the start marker, so the leading ")" in one row is
    // passed over. Matching is case-sensitive, and an empty or unclosed span leaves the text as it
    // was.
    const Case cases[] = {
        {"Level (int)", "(", ")", "Level "},
        {"Name (a) and (b)", "(", ")", "Name  and (b)"},
        {"no opening)", "(", ")", "no opening)"},
        {"nothing ()", "(", ")", "nothing ()"},
        {"unclosed (x", "(", ")", "unclosed (x"},
        {") before (x)", "(", ")", ") before "},
        {"a<b>c<d>e", "<", ">", "ac<d>e"},
        {"Cut [[here]] only", "[[", "]]", "Cut  only"},
        {"case (X)", "(", "x)", "case (X)"},
        {"", "(", ")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringHelper::RemoveBetweenString(c.text, c.start, c.end), c.expected);
        // Rows that use round brackets also run through the shorter call, which must give the same
        // result.
        if (std::string(c.start) == "(" && std::string(c.end) == ")") {
            EXPECT_EQ(StringHelper::RemoveBetweenParenthesis(c.text), c.expected);
        }
    }
}

TEST(StringHelper, GetBetweenReturnsTheMarkedTextOrNothing) {
    struct Case {
        const char* text;
        const char* start;
        const char* end;
        bool include;
        const char* expected;
    };
    // An empty end marker means up to the end of the text. In "ad_reward_gold" the search for "_"
    // starts behind "ad_", so the result is "reward". A missing marker gives an empty text even
    // when markers are to be included.
    const Case cases[] = {
        {"x[ab]y", "[", "]", false, "ab"},
        {"x[ab]y", "[", "]", true, "[ab]"},
        {"x[]y", "[", "]", false, ""},
        {"x[]y", "[", "]", true, "[]"},
        {"x]a[b", "[", "]", false, ""},
        {"no markers", "[", "]", true, ""},
        {"open[to the end", "[", "", false, "to the end"},
        {"open[to the end", "[", "", true, "[to the end"},
        {"ad_reward_gold", "ad_", "_", false, "reward"},
        {"A[b]", "a", "]", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " include " << c.include);
        EXPECT_EQ(StringHelper::GetBetweenString(c.text, c.start, c.end, c.include), c.expected);
    }
}
