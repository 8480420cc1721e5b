#include "engine/core/JsonReader.h"

#include <cstdio>

namespace engine {

const char* ToString(JsonProblem problem) {
    switch (problem) {
    case JsonProblem::NotJson: return "not JSON";
    case JsonProblem::WrongType: return "wrong type";
    case JsonProblem::OutOfRange: return "out of range";
    case JsonProblem::Missing: return "missing";
    case JsonProblem::Invalid: return "invalid";
    }
    return "?";
}

std::string JsonError::Message() const { return (member.empty() ? std::string("the value") : member) + " " + detail; }

JsonError JsonError::Within(std::string_view outer) const {
    JsonError error = *this;
    error.member = json_detail::JoinPath(outer, member);
    return error;
}

JsonReadError::JsonReadError(JsonError error) : std::runtime_error(error.Message()), m_Error(std::move(error)) {}

JsonReadError JsonReadError::Within(std::string_view outer) const { return JsonReadError(m_Error.Within(outer)); }

namespace json_detail {

void Throw(JsonProblem problem, std::string detail, std::string member) {
    throw JsonReadError(JsonError{problem, std::move(member), std::move(detail)});
}

void WrongType(const char* wanted, const nlohmann::ordered_json& j) {
    Throw(JsonProblem::WrongType, std::string("should be ") + wanted + ", not " + j.type_name());
}

std::string JoinPath(std::string_view outer, std::string_view inner) {
    if (outer.empty()) return std::string(inner);
    if (inner.empty()) return std::string(outer);
    std::string path(outer);
    if (inner.front() != '[') path += '.';
    path += inner;
    return path;
}

bool FitsInteger(const nlohmann::ordered_json& j, long double min, long double max) {
    if (j.is_number_unsigned()) return static_cast<long double>(j.get<unsigned long long>()) <= max;
    const long double v = static_cast<long double>(j.get<long long>());
    return v >= min && v <= max;
}

std::string ShowNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

} // namespace json_detail

JsonObject::JsonObject(const nlohmann::ordered_json& j) : m_Json(j) {
    if (!j.is_object()) json_detail::WrongType("an object", j);
}

const nlohmann::ordered_json* JsonObject::Find(std::string_view name) const {
    auto it = m_Json.find(std::string(name));
    return it == m_Json.end() ? nullptr : &*it;
}

bool JsonObject::Read(std::string_view name, const std::function<void(const nlohmann::ordered_json&)>& read,
                      bool required) const {
    const nlohmann::ordered_json* member = Find(name);
    if (!member) {
        if (required) json_detail::Throw(JsonProblem::Missing, "is missing", std::string(name));
        return false;
    }
    try {
        read(*member);
    } catch (const JsonReadError& e) {
        throw e.Within(name);
    }
    return true;
}

void JsonObject::Fail(std::string_view name, JsonProblem problem, std::string detail) const {
    json_detail::Throw(problem, std::move(detail), std::string(name));
}

std::optional<JsonError> TryReadJson(const std::function<void()>& read) {
    try {
        read();
    } catch (const JsonReadError& e) {
        return e.error();
    } catch (const nlohmann::ordered_json::exception& e) {
        return JsonError{JsonProblem::WrongType, {}, e.what()};
    }
    return std::nullopt;
}

JsonResult<nlohmann::ordered_json> ParseJson(std::string_view text) {
    try {
        return {nlohmann::ordered_json::parse(text.begin(), text.end()), {}};
    } catch (const nlohmann::ordered_json::exception& e) {
        // A syntax error, or a number too large for a double (out_of_range.406).
        // "[json.exception.parse_error.101] parse error at line 1, column 3: ..." without the library's tag.
        std::string what = e.what();
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        return {std::nullopt, JsonError{JsonProblem::NotJson, {}, "is not JSON (" + what + ")"}};
    }
}

} // namespace engine
