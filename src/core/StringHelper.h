#pragma once
// Marker-based text cutting, used on sheet headers and analytics names. All
// searches are ordinal and case-sensitive (byte for byte).
#include <string>
#include <string_view>

namespace Kelvo::StringFormatter {

class StringHelper {
public:
    /// Removes the first start marker, the first end marker after it and all between,
    /// when at least one character lies between them; otherwise the text unchanged.
    static std::string RemoveBetweenString(std::string_view original, std::string_view start, std::string_view end);
    /// RemoveBetweenString with "(" and ")": "Level (int)" gives "Level ".
    static std::string RemoveBetweenParenthesis(std::string_view original);
    /// The text between the first start marker and the first end marker after it (an
    /// empty end means the end of the text), with both markers when includeStartEndString;
    /// empty when a marker is missing.
    static std::string GetBetweenString(std::string_view original, std::string_view start, std::string_view end,
                                        bool includeStartEndString);
};

} // namespace Kelvo::StringFormatter
