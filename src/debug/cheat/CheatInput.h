#pragma once
// Numbers typed into the panel. The whole text, trimmed, must be the number and
// nothing else, read the same way whatever the process locale: "12abc", "" and
// "1e999" are refused, never half-read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvo::CheatInput {

std::string_view Trim(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
/// Finite values only.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// Lower-cased ASCII letters, for the code and the search.
std::string ToLower(std::string_view text);

} // namespace Kelvo::CheatInput
