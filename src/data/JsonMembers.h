#pragma once
// A record's JSON members, listed once: the same list writes the record (in the
// list's order, which is its declaration order) and reads it back through the
// strict reader of the engine, so a member of the wrong kind makes the whole record
// unreadable and names itself in the error.
#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <tuple>

namespace Kelvo {

template <class T, class V> struct JsonMember {
    const char* name;
    V T::*field;
};

template <class T, class V> constexpr JsonMember<T, V> Member(const char* name, V T::*field) { return {name, field}; }

namespace json_members {
template <class V> nlohmann::ordered_json ToJsonValue(const V& value) {
    if constexpr (engine::json_detail::IsOptional<V>::value)
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    else
        return nlohmann::ordered_json(value);
}
} // namespace json_members

/// Every member of the list, in order; optionals absent as null.
template <class T, class... V>
void WriteMembers(nlohmann::ordered_json& j, const T& record, const std::tuple<JsonMember<T, V>...>& members) {
    j = nlohmann::ordered_json::object();
    std::apply([&](const auto&... m) { ((j[m.name] = json_members::ToJsonValue(record.*(m.field))), ...); }, members);
}

/// The members present in j; absent ones keep what record holds. Throws engine::JsonReadError.
template <class T, class... V>
void ReadMembers(const nlohmann::ordered_json& j, T& record, const std::tuple<JsonMember<T, V>...>& members) {
    const engine::JsonObject object(j);
    std::apply([&](const auto&... m) { (object.Optional(m.name, record.*(m.field)), ...); }, members);
}

/// Whether j holds at least one member of the list: an object with none of them
/// is not a record of this kind.
template <class T, class... V>
bool HasAnyMember(const nlohmann::ordered_json& j, const std::tuple<JsonMember<T, V>...>& members) {
    if (!j.is_object()) return false;
    return std::apply([&](const auto&... m) { return (j.contains(m.name) || ...); }, members);
}

/// One member read by hand: object[name] into out when present. Throws engine::JsonReadError.
template <class V> void ReadMember(const nlohmann::ordered_json& object, const char* name, V& out) {
    engine::JsonObject(object).Optional(name, out);
}

} // namespace Kelvo
