#pragma once
// The parameters of one analytics event: names to typed values, kept in the
// order they were first set. Setting a name again replaces its value in place.
#include "sdk/SdkValue.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Kelvo {

using AnalyticValue = Sdk::Value;

class AnalyticParams {
public:
    AnalyticParams() = default;
    AnalyticParams(std::initializer_list<std::pair<std::string, AnalyticValue>> values);

    void Set(std::string_view name, AnalyticValue value);
    const AnalyticValue* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const Sdk::ValueList& entries() const { return m_Values; }
    size_t size() const { return m_Values.size(); }
    bool empty() const { return m_Values.empty(); }

    /// Plain JSON object, values as they are (the logging sink's text).
    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;

private:
    Sdk::ValueList m_Values;
};

/// What every sink receives and may keep: a map nobody can change any more.
using SharedParams = std::shared_ptr<const AnalyticParams>;

} // namespace Kelvo
