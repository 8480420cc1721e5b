#pragma once
// The cheat panel's build settings, from the settings file (config/build_settings.json):
// "cheatShortTapRun" and "cheatLongTapRun" (releases in a corner that open the panel
// once unlocked, and that ask for the code), "cheatCornerBand" (a corner's side as a
// fraction of the screen width) and "cheatCodeOffset" (added to the daily code's seed).
#include <cstdint>
#include <optional>
#include <string>

namespace Kelvo {

struct CheatSettings {
    int shortTapRun = 0;
    int longTapRun = 0;
    float cornerBand = 0;
    std::int64_t codeOffset = 0;

    /// The members above from the file at path. A missing file, bad JSON, a missing
    /// member or a value out of range logs an error naming the file and the member and
    /// gives nothing; error, when given, gets the text.
    static std::optional<CheatSettings> Load(const std::string& path, std::string* error = nullptr);
};

} // namespace Kelvo
