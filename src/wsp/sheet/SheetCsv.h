#pragma once
// Sheet text as rows of cells: comma-separated text as RFC 4180 has it (quoted
// cells may hold commas, line breaks and doubled quotes; CRLF, LF or a lone CR; a leading
// byte-order mark is dropped), and the relay's JSON array of rows.
#include "engine/http/HttpClient.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

using SheetRows = std::vector<std::vector<std::string>>;

class SheetCsv {
public:
    /// The rows of text; nothing, with the reason in error, for a quote left open or
    /// text after a closing quote. Empty text gives no rows.
    static std::optional<SheetRows> Parse(std::string_view text, std::string* error = nullptr);
    /// A JSON array of rows, each an array of strings, numbers, booleans or nulls
    /// (null reads as an empty cell).
    static std::optional<SheetRows> ParseJsonArray(std::string_view text, std::string* error = nullptr);
    /// The rows of a download: a 2xx status, and a body of "text/csv" (or "text/plain")
    /// or "application/json"; anything else, an HTML sign-in page among them, fails
    /// with the reason.
    static std::optional<SheetRows> ReadAnswer(const engine::HttpResponse& response, std::string* error = nullptr);
};

} // namespace Kelvo
