#include "analytics/AnalyticParams.h"

#include <nlohmann/json.hpp>

namespace Kelvo {

AnalyticParams::AnalyticParams(std::initializer_list<std::pair<std::string, AnalyticValue>> values) {
    for (const auto& [k, v] : values) Set(k, v);
}

void AnalyticParams::Set(std::string_view name, AnalyticValue value) {
    for (auto& [k, v] : m_Values)
        if (k == name) {
            v = std::move(value);
            return;
        }
    m_Values.emplace_back(std::string(name), std::move(value));
}

const AnalyticValue* AnalyticParams::Find(std::string_view name) const {
    for (const auto& [k, v] : m_Values)
        if (k == name) return &v;
    return nullptr;
}

nlohmann::ordered_json AnalyticParams::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& entry : m_Values) std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
    return j;
}

std::string AnalyticParams::ToJsonText() const {
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Kelvo
