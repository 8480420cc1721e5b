#pragma once
// What a backend must draw: textured quads in screen pixels, and text.
// The frame's list is built by the Renderer from the loaded scenes.
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

#include <string>
#include <vector>

namespace engine {

struct DrawQuad {
    const Texture* texture = nullptr; ///< null draws a filled rectangle in `color`
    Rect source;                      ///< texture pixels
    Vector2 center;                   ///< screen pixels, top-left origin
    Vector2 size;                     ///< screen pixels
    float rotation = 0;               ///< degrees, counter-clockwise on screen
    Color color = Color::White();
    bool flipX = false, flipY = false;
};

enum class TextAlign { Left, Center, Right };

struct DrawText {
    std::string text;
    Vector2 center;     ///< screen pixels
    float pixelHeight;  ///< font size in screen pixels
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

/// A procedural shape for the UI: a rounded rectangle (radius 0: sharp) or an
/// ellipse filling `rect`, optionally only partly filled.
struct DrawShape {
    enum class Form { RoundRect, Ellipse } form = Form::RoundRect;
    enum class Fill { Full, Horizontal, Radial } fill = Fill::Full;
    Rect rect;          ///< screen pixels, top-left corner and size
    float radius = 0;   ///< corner radius in pixels, clamped to half the short side
    Color color = Color::White();
    float amount = 1;   ///< 0..1 of the shape drawn, for Horizontal and Radial
    bool reverse = false; ///< Horizontal: fills from the right; Radial: counter-clockwise
};

/// Push intersects the clip with `rect` (screen pixels); Pop restores the previous clip.
struct DrawClip {
    bool push = true;
    Rect rect;
};

struct DrawItem {
    enum Kind { Quad, Text, Shape, Clip } kind = Quad;
    DrawQuad quad;
    DrawText text;
    DrawShape shape;
    DrawClip clip;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws one frame of `items` (in order) over `clear`, on a target of width×height pixels.
    virtual void RenderFrame(const std::vector<DrawItem>& items, Color clear, int width, int height) = 0;
};

/// Draws nothing; for tests and headless runs without screenshots.
class NullBackend : public RenderBackend {
public:
    void RenderFrame(const std::vector<DrawItem>& items, Color, int, int) override { lastItemCount = items.size(); }
    size_t lastItemCount = 0;
};

} // namespace engine
