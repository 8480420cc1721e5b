/*
 * Measures a line with the installed callback or, without one, with fixed ratios in Estimate; each
 * install and each effective uninstall advances the generation that InstalledId returns.
 */
#include "engine/render/TextMetrics.h"

#include <cmath>

namespace engine {
namespace {
TextMetrics::Measure g_Measure;
int g_Id = 0;
uint64_t g_Generation = 1;
} // namespace

Vector2 TextMetrics::Estimate(std::string_view text, int pixelSize, bool bold) {
    // Count code points, not bytes, so accented captions are not overestimated.
    int glyphs = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++glyphs;
    // Four regular glyphs at size 10 give 4 * 5.6 = 22.4, rounded up to 23 wide, and 11.7 rounded
    // up to 12 high.
    float advance = pixelSize * (bold ? 0.62f : 0.56f);
    return {std::ceil(glyphs * advance), std::ceil(pixelSize * 1.17f)};
}

Vector2 TextMetrics::MeasureLine(std::string_view text, int pixelSize, bool bold) {
    if (pixelSize < 1) pixelSize = 1;
    return g_Measure ? g_Measure(text, pixelSize, bold) : Estimate(text, pixelSize, bold);
}

float TextMetrics::LineHeight(int pixelSize, bool bold) { return MeasureLine("", pixelSize, bold).y; }

uint64_t TextMetrics::InstalledId() { return g_Generation; }

int TextMetrics::Install(Measure measure) {
    g_Measure = std::move(measure);
    ++g_Generation;
    return ++g_Id;
}

void TextMetrics::Uninstall(int id) {
    // A stale id is ignored, so an owner that goes away late cannot remove its successor's
    // measure.
    if (id == g_Id) {
        g_Measure = nullptr;
        ++g_Generation;
    }
}

} // namespace engine
