#include "LevelInput.h"
#include "OptimalSolve.h"

#include "core/JsonReader.h"
#include "wsp/gen/LevelData.h"

#include <nlohmann/json.hpp>

namespace kelvo::cli {

std::optional<Position> ParseLevelInput(const std::string& text, const std::string& shown, std::string& error) {
    Kelvo::JsonResult<nlohmann::ordered_json> j = Kelvo::ParseJson(text);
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
    if (auto problem = Kelvo::TryReadJson([&] {
            Kelvo::ReadJson(*j.value, data);
            Kelvo::JsonObject(*j.value).Optional("blind", position.blind);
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

} // namespace kelvo::cli
