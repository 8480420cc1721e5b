#pragma once
// Signed distances to simple 2D shapes: negative inside, positive outside, in
// the units of the point. The art is drawn from these so every edge can be
// anti-aliased by how far a pixel is from it.
#include "engine/core/Math.h"

#include <cmath>

namespace Kelvo::Art::Sdf {

using engine::Vector2;

inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vector2 a) { return std::sqrt(Dot(a, a)); }
inline Vector2 Rotate(Vector2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

inline float Circle(Vector2 p, float r) { return Length(p) - r; }

/// Box of half extents b with corners rounded by r.
inline float RoundBox(Vector2 p, Vector2 b, float r) {
    Vector2 q{std::fabs(p.x) - b.x + r, std::fabs(p.y) - b.y + r};
    Vector2 m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Length(m) + std::min(std::max(q.x, q.y), 0.f) - r;
}

/// Distance to the segment a-b (unsigned).
inline float Segment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    float h = engine::Mathf::Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length(pa - ba * h);
}

/// Regular polygon with n sides and circumradius r; one vertex points up when
/// `vertexUp`, otherwise a flat side is on top.
inline float Polygon(Vector2 p, int n, float r, bool vertexUp = true) {
    float sector = 2 * engine::Mathf::PI / n;
    float a = std::atan2(p.x, p.y); // angle from +y
    if (!vertexUp) a += sector * 0.5f;
    float local = std::fmod(a + sector * 0.5f + 8 * engine::Mathf::PI, sector) - sector * 0.5f;
    float len = Length(p);
    Vector2 q{std::fabs(std::sin(local)) * len, std::cos(local) * len};
    // q is in the frame of one vertex pointing up at (0, r); edge to the next vertex.
    Vector2 v0{0, r}, v1{std::sin(sector) * r, std::cos(sector) * r};
    float d = Segment(q, v0, v1);
    Vector2 e = v1 - v0;
    float side = e.x * (q.y - v0.y) - e.y * (q.x - v0.x); // negative on the centre's side
    return side < 0 ? -d : d;
}

/// Five-pointed star, outer radius r, inner radius r*inner, one point up.
inline float Star(Vector2 p, float r, float inner, int points = 5) {
    float sector = 2 * engine::Mathf::PI / points;
    float a = std::atan2(p.x, p.y);
    float local = std::fmod(a + sector * 0.5f + 8 * engine::Mathf::PI, sector) - sector * 0.5f;
    float len = Length(p);
    Vector2 q{std::fabs(std::sin(local)) * len, std::cos(local) * len};
    Vector2 tip{0, r}, valley{std::sin(sector * 0.5f) * r * inner, std::cos(sector * 0.5f) * r * inner};
    float d = Segment(q, tip, valley);
    Vector2 e = valley - tip;
    float side = e.x * (q.y - tip.y) - e.y * (q.x - tip.x); // negative on the centre's side
    return side < 0 ? -d : d;
}

/// Rhombus with half diagonals b.
inline float Rhombus(Vector2 p, Vector2 b) {
    p = {std::fabs(p.x), std::fabs(p.y)};
    float d = Segment(p, {b.x, 0}, {0, b.y});
    float side = (p.x / b.x + p.y / b.y) - 1;
    return side < 0 ? -d : d;
}

/// Heart of about `size` half width, point down, centred on its bounding box.
inline float Heart(Vector2 p, float size) {
    p = {std::fabs(p.x) / size, (p.y + 0.55f * size) / size}; // unit heart spans y 0..1.1
    float d;
    if (p.y + p.x > 1.f) {
        d = Length(p - Vector2{0.25f, 0.75f}) - std::sqrt(2.f) / 4.f;
    } else {
        float a = Length(p - Vector2{0.f, 1.f});
        float m = 0.5f * std::max(p.x + p.y, 0.f);
        float b = Length(p - Vector2{m, m});
        d = std::sqrt(std::min(a * a, b * b)) * ((p.x - p.y) < 0 ? -1.f : 1.f);
    }
    return d * size;
}

/// Outline of a shape: a band of half width w centred on its edge.
inline float Stroke(float d, float w) { return std::fabs(d) - w; }
inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

} // namespace Kelvo::Art::Sdf
