#include "wsp/sheet/SheetCsv.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Kelvo {
namespace {

std::optional<SheetRows> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

std::string LowerMediaType(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

} // namespace

std::optional<SheetRows> SheetCsv::Parse(std::string_view text, std::string* error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    SheetRows rows;
    if (text.empty()) return rows;
    std::vector<std::string> row;
    std::string cell;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    bool quoted = false;     // inside a quoted cell
    bool wasQuoted = false;  // the current cell was quoted and has closed
    auto endCell = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row.clear();
    };
    while (i < n) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && text[i + 1] == '"') {
                    cell += '"';
                    i += 2;
                    continue;
                }
                quoted = false;
                wasQuoted = true;
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
            ++i;
            continue;
        }
        if (c == ',') {
            endCell();
        } else if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            endRow();
            ++line;
            ++i;
        } else if (c == '\n' || c == '\r') {
            // A lone CR ends a line too: older spreadsheets end lines with it alone.
            endRow();
            ++line;
        } else if (c == '"' && cell.empty() && !wasQuoted) {
            quoted = true;
        } else if (wasQuoted) {
            return Fail(error, "line " + std::to_string(line) + ": text after a closing quote");
        } else {
            cell += c;
        }
        ++i;
    }
    if (quoted) return Fail(error, "line " + std::to_string(line) + ": a quoted cell is never closed");
    // A final line break ends the last row; it does not start an empty one.
    const char last = text.back();
    if ((last != '\n' && last != '\r') || !cell.empty() || !row.empty()) endRow();
    return rows;
}

std::optional<SheetRows> SheetCsv::ParseJsonArray(std::string_view text, std::string* error) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_array()) return Fail(error, "the answer is not a JSON array of rows");
    SheetRows rows;
    for (size_t r = 0; r < json.size(); ++r) {
        const auto& jr = json[r];
        if (!jr.is_array()) return Fail(error, "row " + std::to_string(r + 1) + " is not an array of cells");
        std::vector<std::string> row;
        for (const auto& cell : jr) {
            if (cell.is_string()) row.push_back(cell.get<std::string>());
            else if (cell.is_null()) row.emplace_back();
            else if (cell.is_number() || cell.is_boolean()) row.push_back(cell.dump());
            else return Fail(error, "row " + std::to_string(r + 1) + " holds a cell that is not text");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<SheetRows> SheetCsv::ReadAnswer(const engine::HttpResponse& response, std::string* error) {
    if (!response.IsSuccess()) return Fail(error, "the sheet download failed: " + response.ErrorText());
    const std::string type = LowerMediaType(response.contentType);
    if (type == "text/csv" || type == "text/plain") return Parse(response.body, error);
    if (type == "application/json") return ParseJsonArray(response.body, error);
    return Fail(error, "the sheet download answered '" + (type.empty() ? std::string("no content type") : engine::Log::Escape(type)) +
                           "', not comma-separated text or a JSON array");
}

} // namespace Kelvo
