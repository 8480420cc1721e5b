#pragma once
// Objects as JSON text. A type takes part by offering to_json/from_json over
// nlohmann::ordered_json, which keeps members in the order they are written.
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Kelvo {

class IJsonService {
public:
    virtual ~IJsonService() = default;

    /// Compact text (no indentation) of a tree.
    virtual std::string Write(const nlohmann::ordered_json& tree) const = 0;
    /// The tree of text, or nothing (logged, naming what) when it is not JSON.
    virtual std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string_view what) const = 0;

    template <class T> std::string ToJson(const T& value) const {
        nlohmann::ordered_json tree = value;
        return Write(tree);
    }

    /// A newly built T read from text. Nothing when the text is not JSON, is null, or
    /// does not fit T (a member of the wrong type, logged with what).
    template <class T> std::optional<T> FromJson(std::string_view text, std::string_view what = {}) const {
        std::optional<nlohmann::ordered_json> tree = Parse(text, what);
        if (!tree || tree->is_null()) return std::nullopt;
        engine::JsonResult<T> read = engine::ReadJsonAs<T>(*tree);
        if (!read)
            engine::Log::Warningf("Json: cannot read {} ({}); using the default", what.empty() ? "a value" : what,
                                  read.error.Message());
        return std::move(read.value);
    }
};

} // namespace Kelvo
