#pragma once
// The ball palette as authored: names and colours in a JSON file under the
// assets folder. The looks are drawn from it by the scene builder.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Kelvo::WSP {

struct PaletteFileEntry {
    std::string name;
    engine::Color color;
};

class PaletteFile {
public:
    static constexpr const char* RESKIN_V3 = "config/palette_reskin_v3.json";

    /// Reads {"ballColors": [{"name": "blue", "hex": "#0077BB"}, ...]}: colour id =
    /// position in the list. Nothing when the document is unusable (no list, an
    /// entry without a name or a "#RRGGBB" colour, two entries of the same name
    /// or colour); `error` then says why, naming the file and the entry.
    static std::optional<std::vector<PaletteFileEntry>> FromJson(const nlohmann::ordered_json& root,
                                                                 const std::string& fileName, std::string& error);
    /// The same for a file under the assets folder (missing or not JSON included).
    static std::optional<std::vector<PaletteFileEntry>> Load(const std::string& path, std::string& error);
};

} // namespace Kelvo::WSP
