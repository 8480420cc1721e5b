#pragma once
// The full, namespace-qualified name of a type ("Kelvo::Empty"), fixed at
// compile time. It keys the lazily created caches, so it must not depend on
// the platform's mangling.
#include <string_view>

namespace Kelvo {

namespace detail {
template <class T> constexpr std::string_view RawTypeName() {
    // "... RawTypeName() [with T = Kelvo::Empty; ...]"
    std::string_view f = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    auto begin = f.find(marker);
    if (begin == std::string_view::npos) return f;
    begin += marker.size();
    auto end = f.find(';', begin);
    if (end == std::string_view::npos) end = f.rfind(']');
    return f.substr(begin, end - begin);
}
} // namespace detail

template <class T> constexpr std::string_view FullTypeName() { return detail::RawTypeName<T>(); }

} // namespace Kelvo
