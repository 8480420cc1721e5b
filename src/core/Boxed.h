#pragma once
// An untyped slot of an event payload: nothing, a number, a text, a weak
// handle to a scene object, or any other copyable value.
//
// Numbers are widened on the way in (every integer and enum to int64, every
// floating type to double) so a raiser and a handler need not agree on the
// exact width. Scene objects are held weakly: a payload that outlives its
// object reads as null instead of dangling.
#include "engine/core/Object.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Kelvo {

class Boxed {
public:
    Boxed() = default;
    Boxed(const Boxed&) = default;
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed&) = default;
    Boxed& operator=(Boxed&&) noexcept = default;

    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Boxed>)
    Boxed(T&& value) {
        Assign(std::forward<T>(value));
    }

    /// True for an empty slot and for a handle whose object is gone.
    bool IsNull() const;
    explicit operator bool() const { return !IsNull(); }

    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(m_Value); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(m_Value); }
    bool IsBool() const { return std::holds_alternative<bool>(m_Value); }
    bool IsString() const { return std::holds_alternative<std::string>(m_Value); }
    bool IsObject() const { return std::holds_alternative<engine::Ref<engine::Object>>(m_Value); }

    /// A number as the asked width; fallback for anything that is not a number.
    int64_t AsInt64(int64_t fallback = 0) const;
    int AsInt(int fallback = 0) const { return static_cast<int>(AsInt64(fallback)); }
    double AsDouble(double fallback = 0) const;
    float AsFloat(float fallback = 0) const { return static_cast<float>(AsDouble(fallback)); }
    bool AsBool(bool fallback = false) const;
    /// The text, or fallback when the slot holds no text.
    std::string AsString(std::string_view fallback = {}) const;

    /// The referenced object as T, or null (no object, object gone, another type).
    template <class T> T* AsObject() const {
        if (auto* r = std::get_if<engine::Ref<engine::Object>>(&m_Value)) return dynamic_cast<T*>(r->Get());
        return nullptr;
    }
    /// A value that is neither number, text nor scene object, when it is exactly a T.
    template <class T> const T* AsValue() const {
        if (auto* a = std::get_if<std::any>(&m_Value)) return std::any_cast<T>(a);
        return nullptr;
    }

    /// Same kind and same content; objects compare by identity.
    bool operator==(const Boxed& other) const;

private:
    template <class T> void Assign(T&& value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
            m_Value = std::monostate{};
        } else if constexpr (std::is_same_v<V, bool>) {
            m_Value = static_cast<bool>(value);
        } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
            m_Value = static_cast<int64_t>(value);
        } else if constexpr (std::is_floating_point_v<V>) {
            m_Value = static_cast<double>(value);
        } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
            m_Value = std::string(std::string_view(value));
        } else if constexpr (std::is_pointer_v<V> &&
                             std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
            if (value)
                m_Value = engine::Ref<engine::Object>(const_cast<engine::Object*>(static_cast<const engine::Object*>(value)));
            else
                m_Value = std::monostate{};
        } else if constexpr (std::is_base_of_v<engine::detail::RefBase, V>) {
            m_Value = engine::Ref<engine::Object>(value.GetObject());
        } else {
            static_assert(std::is_copy_constructible_v<V>, "a payload value must be copyable");
            m_Value = std::any(std::forward<T>(value));
        }
    }

    std::variant<std::monostate, bool, int64_t, double, std::string, engine::Ref<engine::Object>, std::any> m_Value;
};

} // namespace Kelvo
