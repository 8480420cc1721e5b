#pragma once
// std::from_chars for every number type. The browser's standard library
// (libc++ before 20) reads no floating-point numbers; there they are read by
// strtod under the same rules: no leading space, no '+', no hex, the
// C locale, and a value out of range reported as such and left unchanged.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <class T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
    if constexpr (std::is_floating_point_v<T>) {
        const char* p = first;
        if (p != last && *p == '-') ++p;
        if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) { // from_chars reads the 0 alone
            value = p == first ? T(0) : -T(0);
            return {p + 1, std::errc()};
        }
        if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                                  *p == 'I' || *p == 'n' || *p == 'N'))
            return {first, std::errc::invalid_argument};
        const std::string text(first, last);
        char* end = nullptr;
        errno = 0;
        const long double read = std::strtold(text.c_str(), &end);
        const char* stop = first + (end - text.c_str());
        if (stop == first) return {first, std::errc::invalid_argument};
        const T narrowed = static_cast<T>(read);
        if (errno == ERANGE || (std::isfinite(read) && !std::isfinite(narrowed)) || (read != 0 && narrowed == 0))
            return {stop, std::errc::result_out_of_range};
        value = narrowed;
        return {stop, std::errc()};
    } else
#endif
        return std::from_chars(first, last, value);
}

} // namespace engine
