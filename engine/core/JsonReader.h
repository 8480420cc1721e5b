#pragma once
// The one strict way JSON is read into records, for the engine's resources and
// theme and the game's saves, configuration, level data and content lists alike.
//
// A value must have the kind its member has (an integer for an int, text for a
// string; 7.9 and "7" are not ints), numbers must fit the member, and a failure
// names the member and what was wrong: "normalMode.level should be an integer,
// not string". Members absent from an object keep what the target already holds
// unless read as Required; unknown members are ignored.
//
// Inside from_json a failure is thrown as JsonReadError, and every enclosing
// level adds its member to the path on the way out. Callers at the top use
// ReadJsonAs/ParseJsonAs or TryReadJson, which hand the error back instead.
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

enum class JsonProblem {
    NotJson,    ///< the text does not parse
    WrongType,  ///< a value of another kind than the member's
    OutOfRange, ///< a number that does not fit the member, or outside the allowed range
    Missing,    ///< a required member is absent
    Invalid,    ///< a rule of the record's own is broken
};

/// "not JSON", "wrong type", "out of range", "missing", "invalid".
const char* ToString(JsonProblem problem);

struct JsonError {
    JsonProblem problem = JsonProblem::Invalid;
    /// Where: "normalMode.level", "tubes[2].liquids[0]"; empty for the value itself.
    std::string member;
    /// What: "should be an integer, not string".
    std::string detail;

    /// "normalMode.level should be an integer, not string"; "the value ..." when no member is named.
    std::string Message() const;
    /// The same error seen from one level out, for callers that walk lists themselves:
    /// "[1]" within "difficultConfigWSP" is "difficultConfigWSP[1]".
    JsonError Within(std::string_view outer) const;
};

class JsonReadError : public std::runtime_error {
public:
    explicit JsonReadError(JsonError error);
    const JsonError& error() const { return m_Error; }
    /// The same failure seen from one level out: "level" inside "normalMode" becomes
    /// "normalMode.level", "[2]" inside "tubes" becomes "tubes[2]".
    JsonReadError Within(std::string_view outer) const;

private:
    JsonError m_Error;
};

/// Inclusive bounds for a number member.
template <class V> struct JsonRange {
    V min = std::numeric_limits<V>::lowest();
    V max = std::numeric_limits<V>::max();
};

namespace json_detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

[[noreturn]] void Throw(JsonProblem problem, std::string detail, std::string member = {});
[[noreturn]] void WrongType(const char* wanted, const nlohmann::ordered_json& j);
std::string JoinPath(std::string_view outer, std::string_view inner);
bool FitsInteger(const nlohmann::ordered_json& j, long double min, long double max);
/// 10000, 0.5, 1e+20: as short as the number allows.
std::string ShowNumber(double value);
} // namespace json_detail

/// Reads one value into out, by the rules above: bool, integers, floating point
/// (finite), std::string, std::optional (null empties it), std::vector (a JSON
/// array), std::map of string keys (a JSON object), and any type with a
/// from_json of its own. Throws JsonReadError; out is left as it was on failure
/// of a scalar, and may be partly read for a record.
template <class V> void ReadJson(const nlohmann::ordered_json& j, V& out) {
    using namespace json_detail;
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) WrongType("a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        using I = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>, std::type_identity<V>>::type;
        if (!j.is_number_integer()) WrongType("an integer", j);
        if (!FitsInteger(j, static_cast<long double>(std::numeric_limits<I>::min()),
                         static_cast<long double>(std::numeric_limits<I>::max())))
            Throw(JsonProblem::OutOfRange, "does not fit " + std::to_string(sizeof(I) * 8) + " bits");
        out = static_cast<V>(j.is_number_unsigned() ? static_cast<I>(j.get<unsigned long long>())
                                                    : static_cast<I>(j.get<long long>()));
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) WrongType("a number", j);
        const double d = j.get<double>();
        // Narrowing a double beyond the type's range is undefined, not infinity.
        if (!(d <= static_cast<double>(std::numeric_limits<V>::max()) &&
              d >= -static_cast<double>(std::numeric_limits<V>::max())))
            Throw(JsonProblem::OutOfRange, "is out of range");
        out = static_cast<V>(d);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) WrongType("a string", j);
        out = j.get<std::string>();
    } else if constexpr (IsOptional<V>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename V::value_type inner = out ? *out : typename V::value_type{};
            ReadJson(j, inner);
            out = std::move(inner);
        }
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) WrongType("an array", j);
        V items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename V::value_type item{};
            try {
                ReadJson(j[i], item);
            } catch (const JsonReadError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<V>::value) {
        if (!j.is_object()) WrongType("an object", j);
        V items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename V::mapped_type item{};
            try {
                ReadJson(it.value(), item);
            } catch (const JsonReadError& e) {
                throw e.Within(it.key());
            }
            items.emplace(it.key(), std::move(item));
        }
        out = std::move(items);
    } else {
        try {
            j.get_to(out);
        } catch (const nlohmann::ordered_json::exception& e) {
            // A from_json that used the library's own accessors.
            Throw(JsonProblem::WrongType, e.what());
        }
    }
}

/// The same with bounds: a number outside [range.min, range.max] is OutOfRange.
template <class V> void ReadJson(const nlohmann::ordered_json& j, V& out, JsonRange<V> range) {
    V value = out;
    ReadJson(j, value);
    if (value < range.min || value > range.max) {
        if constexpr (std::is_floating_point_v<V>)
            json_detail::Throw(JsonProblem::OutOfRange, "should be from " + json_detail::ShowNumber(range.min) +
                                                            " to " + json_detail::ShowNumber(range.max));
        else
            json_detail::Throw(JsonProblem::OutOfRange,
                               "should be from " + std::to_string(static_cast<long long>(range.min)) + " to " +
                                   std::to_string(static_cast<long long>(range.max)));
    }
    out = value;
}

/// The members of one JSON object. Every read names its member in the error.
class JsonObject {
public:
    /// Throws WrongType when j is not an object. j must outlive the reader.
    explicit JsonObject(const nlohmann::ordered_json& j);

    const nlohmann::ordered_json& json() const { return m_Json; }
    /// The member, or nullptr when absent.
    const nlohmann::ordered_json* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    /// Reads the member when present; out keeps its value when absent. True when present.
    template <class V> bool Optional(std::string_view name, V& out) const {
        return Read(name, [&](const nlohmann::ordered_json& j) { ReadJson(j, out); }, false);
    }
    template <class V> bool Optional(std::string_view name, V& out, JsonRange<V> range) const {
        return Read(name, [&](const nlohmann::ordered_json& j) { ReadJson(j, out, range); }, false);
    }
    /// A list member where null stands for the empty list (authored files write it so).
    template <class V> bool OptionalList(std::string_view name, std::vector<V>& out) const {
        return Read(
            name,
            [&](const nlohmann::ordered_json& j) {
                if (j.is_null())
                    out.clear();
                else
                    ReadJson(j, out);
            },
            false);
    }
    /// Missing when absent.
    template <class V> void Required(std::string_view name, V& out) const {
        Read(name, [&](const nlohmann::ordered_json& j) { ReadJson(j, out); }, true);
    }
    template <class V> void Required(std::string_view name, V& out, JsonRange<V> range) const {
        Read(name, [&](const nlohmann::ordered_json& j) { ReadJson(j, out, range); }, true);
    }
    /// The required member as a new value.
    template <class V> V Get(std::string_view name) const {
        V value{};
        Required(name, value);
        return value;
    }

    /// A failure of the caller's own rule about a member ("repeats an id used before").
    [[noreturn]] void Fail(std::string_view name, JsonProblem problem, std::string detail) const;

private:
    bool Read(std::string_view name, const std::function<void(const nlohmann::ordered_json&)>& read,
              bool required) const;

    const nlohmann::ordered_json& m_Json;
};

/// What a top-level read gives: the value, or the error that stopped it.
template <class T> struct JsonResult {
    std::optional<T> value;
    JsonError error;
    explicit operator bool() const { return value.has_value(); }
};

/// Runs read and hands back what it threw (a JsonReadError, or a library error as
/// WrongType); nothing when it succeeded. For lists where a bad entry is left out.
std::optional<JsonError> TryReadJson(const std::function<void()>& read);

/// The tree of text, or the parse error (NotJson, with where it failed).
JsonResult<nlohmann::ordered_json> ParseJson(std::string_view text);

/// A T read from tree, starting from start (so absent members keep start's values).
template <class T> JsonResult<T> ReadJsonAs(const nlohmann::ordered_json& tree, T start = T{}) {
    JsonResult<T> result;
    if (auto error = TryReadJson([&] { ReadJson(tree, start); }))
        result.error = std::move(*error);
    else
        result.value = std::move(start);
    return result;
}

template <class T> JsonResult<T> ParseJsonAs(std::string_view text, T start = T{}) {
    JsonResult<nlohmann::ordered_json> tree = ParseJson(text);
    if (!tree) return {std::nullopt, std::move(tree.error)};
    return ReadJsonAs<T>(*tree.value, std::move(start));
}

} // namespace engine
