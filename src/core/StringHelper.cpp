#include "core/StringHelper.h"

namespace Kelvo::StringFormatter {

std::string StringHelper::RemoveBetweenString(std::string_view original, std::string_view start,
                                              std::string_view end) {
    const std::size_t from = original.find(start);
    if (from == std::string_view::npos) return std::string(original);
    const std::size_t inner = from + start.size();
    const std::size_t to = original.find(end, inner);
    if (to == std::string_view::npos || to == inner) return std::string(original);
    std::string result(original.substr(0, from));
    result.append(original.substr(to + end.size()));
    return result;
}

std::string StringHelper::RemoveBetweenParenthesis(std::string_view original) {
    return RemoveBetweenString(original, "(", ")");
}

std::string StringHelper::GetBetweenString(std::string_view original, std::string_view start, std::string_view end,
                                           bool includeStartEndString) {
    const std::size_t from = original.find(start);
    if (from == std::string_view::npos) return {};
    const std::size_t inner = from + start.size();
    const std::size_t to = end.empty() ? original.size() : original.find(end, inner);
    if (to == std::string_view::npos) return {};
    if (includeStartEndString) return std::string(original.substr(from, to + end.size() - from));
    return std::string(original.substr(inner, to - inner));
}

} // namespace Kelvo::StringFormatter
