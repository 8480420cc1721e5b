#include "debug/cheat/CheatSettings.h"

#include "core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace Kelvo {

std::optional<CheatSettings> CheatSettings::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<CheatSettings> {
        std::string text = "Build settings " + path + ": " + why;
        engine::Log::Error(text);
        if (error) *error = text;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    JsonResult<nlohmann::ordered_json> root = ParseJson(text);
    if (!root) return fail(root.error.detail);

    CheatSettings s;
    std::optional<JsonError> problem = TryReadJson([&] {
        const JsonObject settings(*root.value);
        settings.Required("cheatShortTapRun", s.shortTapRun, JsonRange<int>{1, 1000});
        settings.Required("cheatLongTapRun", s.longTapRun, JsonRange<int>{1, 1000});
        if (s.longTapRun <= s.shortTapRun)
            settings.Fail("cheatLongTapRun", JsonProblem::Invalid, "must be longer than cheatShortTapRun");
        settings.Required("cheatCornerBand", s.cornerBand, JsonRange<float>{0.01f, 0.5f});
        settings.Required("cheatCodeOffset", s.codeOffset);
    });
    if (problem) return fail(problem->Message());
    return s;
}

} // namespace Kelvo
