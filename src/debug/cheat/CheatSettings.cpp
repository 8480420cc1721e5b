#include "debug/cheat/CheatSettings.h"

#include "engine/core/JsonReader.h"
#include "data/BuildSettings.h"

namespace Kelvo {

std::optional<CheatSettings> CheatSettings::Load(const std::string& path, std::string* error) {
    CheatSettings s;
    const bool read = BuildSettings::Read(path, [&](const engine::JsonObject& settings) {
        settings.Required("cheatShortTapRun", s.shortTapRun, engine::JsonRange<int>{1, 1000});
        settings.Required("cheatLongTapRun", s.longTapRun, engine::JsonRange<int>{1, 1000});
        if (s.longTapRun <= s.shortTapRun)
            settings.Fail("cheatLongTapRun", engine::JsonProblem::Invalid, "must be longer than cheatShortTapRun");
        settings.Required("cheatCornerBand", s.cornerBand, engine::JsonRange<float>{0.01f, 0.5f});
        settings.Required("cheatCodeOffset", s.codeOffset);
    }, error);
    if (!read) return std::nullopt;
    return s;
}

} // namespace Kelvo
