#pragma once
// The kinds of value the analytics SDKs take as event parameters.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Kelvo::Sdk {

using Value = std::variant<int32_t, int64_t, float, double, std::string, bool>;
using ValueList = std::vector<std::pair<std::string, Value>>;

/// The value's kind as the files spell it: "int", "long", "float", "double", "string", "bool".
const char* TypeName(const Value& value);
/// {"type": kind, "value": value}.
nlohmann::ordered_json TypedJson(const Value& value);
/// One member per parameter, in order, each a TypedJson.
nlohmann::ordered_json TypedJson(const ValueList& values);

} // namespace Kelvo::Sdk
