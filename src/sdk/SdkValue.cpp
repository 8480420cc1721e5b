/*
 * Writes values with their kind beside them, since JSON alone can't tell an int from a long or a
 * float from a double.
 */
#include "sdk/SdkValue.h"

namespace Kelvo::Sdk {

const char* TypeName(const Value& value) {
    // Must follow the order of Value's alternatives: index 4 is std::string, hence "string".
    static constexpr const char* NAMES[] = {"int", "long", "float", "double", "string", "bool"};
    return NAMES[value.index()];
}

nlohmann::ordered_json TypedJson(const Value& value) {
    nlohmann::ordered_json j;
    j["type"] = TypeName(value);
    std::visit([&](const auto& v) { j["value"] = v; }, value);
    return j;
}

nlohmann::ordered_json TypedJson(const ValueList& values) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, value] : values) j[name] = TypedJson(value);
    return j;
}

} // namespace Kelvo::Sdk
