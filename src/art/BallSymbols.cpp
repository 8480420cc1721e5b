#include "art/BallSymbols.h"

#include "art/ArtCanvas.h"
#include "art/Sdf2D.h"

#include <array>
#include <cstdlib>

namespace Kelvo::Art {
namespace {
using engine::Vector2;
using namespace Sdf;
constexpr float PI = engine::Mathf::PI;
constexpr float LINE = 0.06f; // half width of outlines, in ball radii

float Dots(Vector2 p, const Vector2* centres, int n, float r) {
    float d = 1e9f;
    for (int i = 0; i < n; ++i) d = std::min(d, Circle(p - centres[i], r));
    return d;
}

float PlusShape(Vector2 p, float arm, float half) {
    return Union(RoundBox(p, {arm, half}, 0.03f), RoundBox(p, {half, arm}, 0.03f));
}

using Shape = float (*)(Vector2);
struct Entry {
    const char* name;
    Shape shape;
};

float Drop(Vector2 p) {
    // A round belly below and a point above, joined by the tangents from the point.
    const Vector2 c{0, -0.12f}, tip{0, 0.54f};
    const float r = 0.31f;
    float d = Length(tip - c);
    float beta = std::acos(r / d); // angle at the centre between "up" and a tangent point
    Vector2 q{std::fabs(p.x), p.y};
    Vector2 touch = c + Vector2{std::sin(beta), std::cos(beta)} * r;
    float edge = Segment(q, tip, touch);
    Vector2 fromC = q - c;
    float angleFromUp = std::atan2(fromC.x, fromC.y);
    if (angleFromUp > beta) edge = std::min(edge, std::fabs(Length(fromC) - r));
    return edge;
}

const std::array<Entry, 19> SYMBOLS{{
    {"circle", [](Vector2 p) { return Stroke(Circle(p, 0.36f), LINE); }},
    {"triangle", [](Vector2 p) { return Stroke(Polygon(p, 3, 0.54f), LINE); }},
    {"square", [](Vector2 p) { return Stroke(RoundBox(p, {0.32f, 0.32f}, 0.05f), LINE); }},
    {"diamond", [](Vector2 p) { return Stroke(Rhombus(p, {0.34f, 0.46f}), LINE); }},
    {"star", [](Vector2 p) { return Stroke(Star(p, 0.52f, 0.47f), LINE * 0.9f); }},
    {"plus", [](Vector2 p) { return Stroke(PlusShape(p, 0.44f, 0.19f), LINE * 0.9f); }},
    {"heart", [](Vector2 p) { return Stroke(Heart(p - Vector2{0, 0.02f}, 0.68f), LINE * 0.95f); }},
    {"moon", [](Vector2 p) { return Subtract(Circle(p, 0.44f), Circle(p - Vector2{0.2f, 0.06f}, 0.4f)); }},
    {"double ring",
     [](Vector2 p) { return Union(Stroke(Circle(p, 0.24f), LINE * 0.7f), Stroke(Circle(p, 0.44f), LINE * 0.7f)); }},
    {"bars",
     [](Vector2 p) {
         return Union(RoundBox(p - Vector2{0, 0.27f}, {0.38f, 0.075f}, 0.075f),
                      RoundBox(p + Vector2{0, 0.27f}, {0.38f, 0.075f}, 0.075f));
     }},
    {"dot pair",
     [](Vector2 p) {
         const Vector2 c[2] = {{-0.32f, 0}, {0.32f, 0}};
         return Dots(p, c, 2, 0.13f);
     }},
    {"hexagon", [](Vector2 p) { return Stroke(Polygon(p, 6, 0.42f, false), LINE); }},
    {"pentagon", [](Vector2 p) { return Stroke(Polygon(p + Vector2{0, 0.02f}, 5, 0.44f), LINE); }},
    {"three dots",
     [](Vector2 p) {
         const Vector2 c[3] = {{0, 0.29f}, {-0.2511f, -0.145f}, {0.2511f, -0.145f}};
         return Dots(p, c, 3, 0.1f);
     }},
    {"chevrons",
     [](Vector2 p) {
         Vector2 q{std::fabs(p.x), std::fabs(p.y)};
         return Segment(q, {0, 0.48f}, {0.32f, 0.2f}) - LINE;
     }},
    {"cross", [](Vector2 p) { return Stroke(PlusShape(Rotate(p, PI / 4), 0.46f, 0.19f), LINE * 0.9f); }},
    {"four dots",
     [](Vector2 p) {
         const Vector2 c[4] = {{-0.21f, -0.21f}, {0.21f, -0.21f}, {-0.21f, 0.21f}, {0.21f, 0.21f}};
         return Dots(p, c, 4, 0.095f);
     }},
    {"sun",
     [](Vector2 p) {
         float d = Stroke(Circle(p, 0.24f), LINE * 0.8f);
         for (int i = 0; i < 8; ++i) {
             float a = i * PI / 4;
             Vector2 dir{std::cos(a), std::sin(a)};
             d = std::min(d, Segment(p, dir * 0.35f, dir * 0.47f) - LINE * 0.8f);
         }
         return d;
     }},
    {"drop", [](Vector2 p) { return Drop(p) - LINE; }},
}};
} // namespace

int BallSymbols::Count() { return static_cast<int>(SYMBOLS.size()); }
int BallSymbols::ForColor(int colorId) { return std::abs(colorId) % Count(); }
std::string_view BallSymbols::Name(int symbol) { return SYMBOLS[ForColor(symbol)].name; }

float BallSymbols::Distance(int symbol, Vector2 p) { return SYMBOLS[ForColor(symbol)].shape(p); }

std::vector<float> BallSymbols::Mask(int symbol, int size) {
    std::vector<float> mask(static_cast<size_t>(size) * size);
    float toUnit = 2.f / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vector2 p{(x + 0.5f) * toUnit - 1, 1 - (y + 0.5f) * toUnit};
            mask[static_cast<size_t>(y) * size + x] = Coverage(Distance(symbol, p) / toUnit);
        }
    return mask;
}

} // namespace Kelvo::Art
