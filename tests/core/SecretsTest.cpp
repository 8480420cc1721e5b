#include "core/Secrets.h"

#include <gtest/gtest.h>

using Kelvo::Secrets;

TEST(Secrets, MaskKeepsOnlyTheLastFourCharacters) {
    EXPECT_EQ(Secrets::Mask("kvadjand4x7q"), "****4x7q");
    EXPECT_EQ(Secrets::Mask("abcd"), "****");
    EXPECT_EQ(Secrets::Mask(""), "****");
}

TEST(Secrets, ScrubReplacesEveryRegisteredValue) {
    Secrets::Clear();
    Secrets::Register("short");    // too short to scrub safely
    Secrets::Register("   ");
    Secrets::Register("token123");
    Secrets::Register("token1234567"); // contains the other: replaced whole
    EXPECT_EQ(Secrets::Scrub("a token1234567 b token123 c short"), "a ****4567 b ****n123 c short");
    Secrets::Clear();
    EXPECT_EQ(Secrets::Scrub("token123"), "token123");
}
