#include "LevelInput.h"
#include "OptimalSolve.h"

#include "engine/core/JsonReader.h"
#include "wsp/gen/LevelData.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kelvo::cli {

std::optional<Position> ParseLevelInput(const std::string& text, const std::string& shown, std::string& error) {
    engine::JsonResult<nlohmann::ordered_json> j = engine::ParseJson(text);
    if (!j) {
        error = shown + " is not one JSON object; it " + j.error.detail;
        return std::nullopt;
    }
    if (!j.value->is_object()) {
        error = shown + " is not one JSON object but " + j.value->type_name();
        return std::nullopt;
    }
    Kelvo::WSP::LevelData data;
    Position position;
    if (auto problem = engine::TryReadJson([&] {
            engine::ReadJson(*j.value, data);
            engine::JsonObject(*j.value).Optional("blind", position.blind);
        })) {
        error = shown + ": " + problem->Message();
        return std::nullopt;
    }
    position.level = SolverInputOf(data);
    if (std::string problem = Kelvo::WSP::Solver::FindPositionProblem(position.level); !problem.empty()) {
        error = shown + " is not a ball-sort position: " + problem;
        return std::nullopt;
    }
    return position;
}

std::optional<std::string> ReadLevelText(const std::string& name, std::string& error) {
    if (name.empty()) {
        error = "--input wants a file name, or - for standard input";
        return std::nullopt;
    }
    const bool standardInput = name == "-";
    const std::string shown = standardInput ? "standard input" : name;
    std::error_code ignored;
    if (!standardInput && std::filesystem::is_directory(name, ignored)) {
        error = "cannot read " + shown + ": it is a folder, not a level file";
        return std::nullopt;
    }
    std::FILE* file = standardInput ? stdin : std::fopen(name.c_str(), "rb");
    if (!file) {
        error = "cannot read " + shown + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        text.append(chunk, got);
        if (text.size() > MAX_LEVEL_INPUT_BYTES) {
            error = shown + " holds more than " + std::to_string(MAX_LEVEL_INPUT_BYTES >> 20) +
                    " MiB; a level is a few kilobytes";
            break;
        }
        if (got < sizeof chunk) {
            if (std::ferror(file)) error = "cannot read " + shown + ": " + std::strerror(errno);
            break;
        }
    }
    if (!standardInput) std::fclose(file);
    if (!error.empty()) return std::nullopt;
    return text;
}

} // namespace kelvo::cli
