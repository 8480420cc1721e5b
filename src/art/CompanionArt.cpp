#include "art/CompanionArt.h"

#include "art/ArtCanvas.h"
#include "art/Sdf2D.h"

#include <fmt/format.h>

namespace Kelvo::Art {
namespace {
using engine::Color;
using engine::Vector2;
namespace S = Sdf;

Color Hex(const char* h) { return Color::FromHex(h); }

/// Paints a shape with a dark outline: `d` in picture units, `px` pixels per unit.
struct Painter {
    ArtCanvas& canvas;
    int x, y;
    float px;
    void Fill(float d, Color c, float alpha = 1) { canvas.Blend(x, y, c, Coverage(d * px) * alpha); }
    void Outlined(float d, Color c, Color ink, float width = 0.035f) {
        Fill(d - width, ink);
        Fill(d, c);
    }
    void Line(float d, Color ink, float width) { Fill(std::fabs(d) - width, ink); }
};

/// Eyes shut: a downward arc, as a sleeping face has.
float ClosedEye(Vector2 p, Vector2 at, float w) {
    Vector2 q = p - at;
    float arc = std::fabs(S::Length(q - Vector2{0, w * 0.9f}) - w * 1.1f);
    return q.y < w * 0.35f ? arc : 1e3f;
}

void PaintCat(Painter& g, Vector2 p, CompanionPose pose) {
    const Color fur = Hex("#F39A3D"), dark = Hex("#C2621B"), ink = Hex("#3A1E0C"), pink = Hex("#FF9CB2");
    for (float side : {-1.f, 1.f}) {
        Vector2 e = p - Vector2{side * 0.43f, 0.42f};
        float ear = S::Polygon(S::Rotate(e, side * 0.35f), 3, 0.3f);
        g.Outlined(ear, fur, ink);
        g.Fill(S::Polygon(S::Rotate(e + Vector2{0, 0.03f}, side * 0.35f), 3, 0.15f), pink);
    }
    float head = S::Length(Vector2{p.x / 0.7f, (p.y + 0.08f) / 0.6f}) * 0.62f - 0.62f;
    g.Outlined(head, fur, ink);
    // Stripes on the forehead and a pale muzzle.
    for (float sx : {-0.12f, 0.f, 0.12f})
        g.Fill(S::Segment(p, {sx, 0.48f}, {sx * 0.8f, 0.32f}) - 0.03f, dark, Coverage(head * g.px));
    g.Fill(S::Length(Vector2{p.x / 0.34f, (p.y + 0.28f) / 0.22f}) * 0.25f - 0.25f, Hex("#FFE3C4"));
    for (float side : {-1.f, 1.f}) {
        Vector2 at{side * 0.25f, 0.02f};
        if (pose == CompanionPose::Awake) {
            g.Fill(S::Length(Vector2{(p.x - at.x) / 0.085f, (p.y - at.y) / 0.12f}) * 0.1f - 0.1f, ink);
            g.Fill(S::Circle(p - at - Vector2{-0.025f, 0.04f}, 0.03f), Color::White());
        } else {
            g.Line(ClosedEye(p, at, 0.09f), ink, 0.022f);
        }
        g.Fill(S::Length(Vector2{(p.x - side * 0.42f) / 0.1f, (p.y + 0.15f) / 0.06f}) * 0.08f - 0.08f, pink, 0.7f);
        for (float k : {-1.f, 1.f})
            g.Line(S::Segment(p, {side * 0.3f, -0.22f + k * 0.03f}, {side * 0.72f, -0.16f + k * 0.09f}), ink, 0.01f);
    }
    g.Fill(S::Polygon(S::Rotate(p - Vector2{0, -0.17f}, 3.14159f), 3, 0.06f), pink);
    g.Outlined(S::Polygon(S::Rotate(p - Vector2{0, -0.17f}, 3.14159f), 3, 0.06f), pink, ink, 0.015f);
    for (float side : {-1.f, 1.f}) g.Line(ClosedEye(p, {side * 0.055f, -0.3f}, 0.05f), ink, 0.014f);
}

void PaintOwl(Painter& g, Vector2 p, CompanionPose pose) {
    const Color body = Hex("#8A5A3C"), belly = Hex("#E9C9A0"), ink = Hex("#2A170B"), eye = Hex("#FFFFFF");
    for (float side : {-1.f, 1.f})
        g.Outlined(S::Polygon(S::Rotate(p - Vector2{side * 0.4f, 0.55f}, side * 0.5f), 3, 0.2f), body, ink);
    float shape = S::Length(Vector2{p.x / 0.66f, (p.y + 0.05f) / 0.76f}) * 0.7f - 0.7f;
    g.Outlined(shape, body, ink);
    float tummy = S::Length(Vector2{p.x / 0.4f, (p.y + 0.38f) / 0.36f}) * 0.38f - 0.38f;
    g.Fill(tummy, belly);
    // Feather scallops on the belly.
    for (int row = 0; row < 3; ++row)
        for (int col = -1; col <= 1; ++col) {
            Vector2 at{col * 0.16f + (row % 2) * 0.08f - 0.04f, -0.28f - row * 0.13f};
            float arc = std::fabs(S::Circle(p - at, 0.06f)) - 0.012f;
            if (p.y < at.y) g.Fill(std::max(arc, tummy), Hex("#B98A5E"));
        }
    for (float side : {-1.f, 1.f}) {
        Vector2 at{side * 0.25f, 0.16f};
        g.Outlined(S::Circle(p - at, 0.22f), eye, ink, 0.025f);
        if (pose == CompanionPose::Awake) {
            g.Fill(S::Circle(p - at, 0.12f), Hex("#F2A91E"));
            g.Fill(S::Circle(p - at, 0.065f), ink);
            g.Fill(S::Circle(p - at - Vector2{-0.035f, 0.04f}, 0.028f), Color::White());
        } else {
            // Lids down: the feathers cover the eye, with its line across.
            g.Fill(std::max(S::Circle(p - at, 0.2f), -(p.y - at.y + 0.02f)), body);
            g.Line(ClosedEye(p, at + Vector2{0, -0.03f}, 0.12f), ink, 0.02f);
        }
    }
    g.Outlined(S::Rhombus(p - Vector2{0, -0.02f}, {0.07f, 0.11f}), Hex("#FFB52E"), ink, 0.018f);
}

void PaintRobot(Painter& g, Vector2 p, CompanionPose pose) {
    const Color steel = Hex("#9DB9DA"), shade = Hex("#6F8FB8"), ink = Hex("#1A2438"), glow = Hex("#4DF2FF");
    g.Line(S::Segment(p, {0, 0.5f}, {0, 0.7f}), ink, 0.03f);
    g.Outlined(S::Circle(p - Vector2{0, 0.74f}, 0.09f), pose == CompanionPose::Asleep ? Hex("#8A5A6A") : Hex("#FF4D6A"), ink, 0.025f);
    for (float side : {-1.f, 1.f}) g.Outlined(S::RoundBox(p - Vector2{side * 0.7f, 0.02f}, {0.09f, 0.18f}, 0.05f), shade, ink);
    float head = S::RoundBox(p - Vector2{0, 0.02f}, {0.62f, 0.5f}, 0.16f);
    g.Outlined(head, steel, ink);
    g.Fill(std::max(head, -(p.y + 0.3f)), shade, 0.6f);
    float screen = S::RoundBox(p - Vector2{0, 0.04f}, {0.48f, 0.34f}, 0.1f);
    g.Fill(screen, Hex("#16203A"));
    for (float side : {-1.f, 1.f}) {
        Vector2 at{side * 0.2f, 0.1f};
        if (pose == CompanionPose::Awake) {
            float e = S::RoundBox(p - at, {0.07f, 0.1f}, 0.05f);
            g.Fill(e - 0.05f, glow, 0.25f);
            g.Fill(e, glow);
        } else {
            g.Fill(S::RoundBox(p - at - Vector2{0, -0.03f}, {0.09f, 0.018f}, 0.018f), glow, pose == CompanionPose::Asleep ? 0.5f : 1.f);
        }
        g.Fill(S::Circle(p - Vector2{side * 0.52f, -0.34f}, 0.035f), ink);
    }
    g.Line(std::max(std::fabs(S::Circle(p - Vector2{0, -0.02f}, 0.14f)), p.y + 0.1f), glow, 0.018f);
}

} // namespace

std::string_view CompanionName(Companion c) {
    switch (c) {
    case Companion::Cat: return "cat";
    case Companion::Owl: return "owl";
    case Companion::Robot: return "robot";
    }
    return "cat";
}

Companion CompanionByName(std::string_view name) {
    for (Companion c : ALL_COMPANIONS)
        if (CompanionName(c) == name) return c;
    return Companion::Cat;
}

std::shared_ptr<engine::Sprite> CompanionArt::Portrait(Companion who, CompanionPose pose, int pixels) {
    pixels = std::clamp(pixels, 16, 1024);
    ArtCanvas canvas(pixels, pixels, Color{1, 1, 1, 0});
    const float px = pixels / 2.f;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            Painter g{canvas, x, y, px};
            Vector2 p{(x + 0.5f) / px - 1, 1 - (y + 0.5f) / px};
            // A soft shadow under the character keeps it off the button's face.
            canvas.Blend(x, y, Color{0, 0, 0, 1}, (1 - SmoothStep(0.f, 0.12f, S::Length(Vector2{p.x / 0.7f, (p.y + 0.86f) / 0.1f}) - 1)) * 0.18f);
            switch (who) {
            case Companion::Cat: PaintCat(g, p, pose); break;
            case Companion::Owl: PaintOwl(g, p, pose); break;
            case Companion::Robot: PaintRobot(g, p, pose); break;
            }
        }
    canvas.BleedEdges();
    const std::string name = fmt::format("companion-{}-{}", CompanionName(who), static_cast<int>(pose));
    auto sprite = engine::Sprite::Create(canvas.ToTexture(name), static_cast<float>(pixels));
    sprite->name = name;
    return sprite;
}

} // namespace Kelvo::Art
