#pragma once
// Strict member reading for from_json: a member that is absent keeps the value
// the record was built with, one of the wrong kind (text for a number, a number
// for a bool) throws, so IJsonService::FromJson gives the caller's default.
#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Kelvo {

class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json_detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

[[noreturn]] inline void Fail(const std::string& path, const char* wanted, const nlohmann::ordered_json& j) {
    throw JsonReadError("\"" + path + "\" should be " + wanted + ", not " + j.type_name());
}
} // namespace json_detail

template <class V> void ReadJsonValue(const nlohmann::ordered_json& j, V& out, const std::string& path) {
    using namespace json_detail;
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) Fail(path, "a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        using I = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>::type;
        if (!j.is_number_integer()) Fail(path, "an integer", j);
        bool fits = j.is_number_unsigned()
                        ? j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<I>::max())
                        : j.get<long long>() >= static_cast<long long>(std::numeric_limits<I>::min()) &&
                              j.get<long long>() <= static_cast<long long>(std::numeric_limits<I>::max());
        if (!fits) throw JsonReadError("\"" + path + "\" is out of range");
        out = static_cast<V>(j.get<I>());
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) Fail(path, "a number", j);
        const double d = j.get<double>();
        // Narrowing a double beyond the type's range is undefined, not infinity.
        if (d > static_cast<double>(std::numeric_limits<V>::max()) ||
            d < -static_cast<double>(std::numeric_limits<V>::max()))
            throw JsonReadError("\"" + path + "\" is out of range");
        out = static_cast<V>(d);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) Fail(path, "a string", j);
        out = j.get<std::string>();
    } else if constexpr (IsOptional<V>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename V::value_type inner{};
            ReadJsonValue(j, inner, path);
            out = std::move(inner);
        }
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) Fail(path, "an array", j);
        V items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename V::value_type item{};
            ReadJsonValue(j[i], item, path + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<V>::value) {
        if (!j.is_object()) Fail(path, "an object", j);
        V items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename V::mapped_type item{};
            ReadJsonValue(it.value(), item, path + "." + it.key());
            items.emplace(it.key(), std::move(item));
        }
        out = std::move(items);
    } else {
        if (!j.is_object()) Fail(path, "an object", j);
        j.get_to(out);
    }
}

/// Reads object[name] into out when present; leaves out as it is when absent.
template <class V> void ReadMember(const nlohmann::ordered_json& object, const char* name, V& out) {
    if (!object.is_object()) json_detail::Fail(name, "inside an object", object);
    auto it = object.find(name);
    if (it != object.end()) ReadJsonValue(*it, out, name);
}

} // namespace Kelvo
