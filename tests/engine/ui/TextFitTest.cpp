#include "engine/render/TextMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include "support/TestWorld.h"

#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

// The estimate measures every glyph alike (0.62 of the size, bold), so each case's sizes are exact.
TEST(TextFit, AOneLineTextShrinksToTheThemesLimitThenBreaksIntoLines) {
    TestWorld world;
    int estimate = TextMetrics::Install(nullptr);
    auto* t = SceneObject::Create("Caption")->AddComponent<Text>();
    t->fontSize = 50;
    t->minFontSize = 20;
    t->bestFit = true;
    t->wrap = false;
    const int limitPx = static_cast<int>(std::lround(50 * UiTheme::Current().textShrinkBeforeWrap));
    ASSERT_LT(limitPx, 48) << "the shipped theme lets a caption shrink a little before it wraps";

    struct Case {
        const char* text;
        size_t lines;
        int minPx, maxPx;
    } cases[] = {
        {"Short words", 1, 50, 50},                                // fits as it is
        {"abcdefghij klmnopqrs", 1, limitPx, 49},                  // a little too wide: shrinks, one line
        {"aaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb", 2, limitPx, limitPx}, // far too wide: two lines at the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t->text = c.text;
        Text::Block b = t->Fit(600, 200, 1);
        EXPECT_EQ(b.lines.size(), c.lines);
        EXPECT_GE(b.pixelSize, c.minPx);
        EXPECT_LE(b.pixelSize, c.maxPx);
        EXPECT_LE(b.width, 600.5f);
        EXPECT_LE(b.height, 200.5f);
    }

    // Lines that are too tall at the limit shrink on, to the least size, and no further.
    t->text = "aaaaaaaaaaaaaa bbbbbbbbbbbbbb cccccccccccccc dddddddddddddd";
    Text::Block tight = t->Fit(600, 150, 1);
    EXPECT_LT(tight.pixelSize, limitPx);
    EXPECT_GE(tight.pixelSize, 20);
    EXPECT_LE(tight.height, 150.5f);

    // A paragraph that wraps anyway keeps its full size while its lines fit.
    t->wrap = true;
    t->text = "aaaaaaaaaaaaaa bbbbbbbbbbbbbbb";
    EXPECT_EQ(t->Fit(600, 200, 1).pixelSize, 50);

    // Nothing fits: the text is never cut, it overflows at its least size for the check to see.
    t->wrap = false;
    t->text = "Donaudampfschifffahrtsgesellschaftskapitän";
    Text::Block over = t->Fit(300, 60, 1);
    EXPECT_EQ(over.pixelSize, 20);
    EXPECT_GT(over.width, 300.f);
    TextMetrics::Uninstall(estimate);
}
