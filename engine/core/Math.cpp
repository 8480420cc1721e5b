#include "engine/core/Math.h"

#include <cstdlib>
#include <cctype>
#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (!hex) return White();
    if (*hex == '#') ++hex;
    size_t n = std::strlen(hex);
    if (n != 6 && n != 8) return White();
    for (size_t i = 0; i < n; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return White();
    auto byte = [&](int i) {
        char buf[3] = {hex[i], hex[i + 1], 0};
        return static_cast<float>(std::strtol(buf, nullptr, 16)) / 255.f;
    };
    return {byte(0), byte(2), byte(4), n == 8 ? byte(6) : 1.f};
}

void Bounds::Encapsulate(const Bounds& o) {
    Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    Vector3 nlo{std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z)};
    Vector3 nhi{std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z)};
    center = (nlo + nhi) * 0.5f;
    extents = (nhi - nlo) * 0.5f;
}

} // namespace engine
