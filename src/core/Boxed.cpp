#include "core/Boxed.h"

namespace Kelvo {

bool Boxed::IsNull() const {
    if (std::holds_alternative<std::monostate>(m_Value)) return true;
    if (auto* r = std::get_if<engine::Ref<engine::Object>>(&m_Value)) return r->GetObject() == nullptr;
    return false;
}

int64_t Boxed::AsInt64(int64_t fallback) const {
    if (auto* i = std::get_if<int64_t>(&m_Value)) return *i;
    if (auto* d = std::get_if<double>(&m_Value)) return static_cast<int64_t>(*d);
    return fallback;
}

double Boxed::AsDouble(double fallback) const {
    if (auto* d = std::get_if<double>(&m_Value)) return *d;
    if (auto* i = std::get_if<int64_t>(&m_Value)) return static_cast<double>(*i);
    return fallback;
}

bool Boxed::AsBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&m_Value)) return *b;
    return fallback;
}

std::string Boxed::AsString(std::string_view fallback) const {
    if (auto* s = std::get_if<std::string>(&m_Value)) return *s;
    return std::string(fallback);
}

bool Boxed::operator==(const Boxed& other) const {
    if (IsNull() && other.IsNull()) return true;
    if (m_Value.index() != other.m_Value.index()) return false;
    return std::visit(
        [&](const auto& mine) -> bool {
            using V = std::decay_t<decltype(mine)>;
            const auto& theirs = std::get<V>(other.m_Value);
            if constexpr (std::is_same_v<V, std::monostate>) return true;
            else if constexpr (std::is_same_v<V, engine::Ref<engine::Object>>) return mine.GetObject() == theirs.GetObject();
            else if constexpr (std::is_same_v<V, std::any>) return false; // opaque values have no equality
            else return mine == theirs;
        },
        m_Value);
}

} // namespace Kelvo
