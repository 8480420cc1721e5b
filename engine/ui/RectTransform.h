#pragma once
// The rectangle of a widget, laid out in canvas units (the reference
// resolution, y up, origin at the canvas's bottom-left corner).
//
// The anchor box runs from parent.min + anchorMin·parent.size to the same with
// anchorMax; the size is that box plus sizeDelta; the pivot point is
// lerp(box, pivot) + anchoredPosition, and the rectangle is placed so that its
// pivot sits there. The transform's local scale scales the picture about the
// pivot; it never moves the layout rectangle or the hit area.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    /// The rectangle in canvas units from the last layout pass (Canvas::ForceLayout for a fresh one).
    Rect worldRect() const { return m_WorldRect; }
    Vector2 size() const { return {m_WorldRect.width, m_WorldRect.height}; }
    Vector2 center() const { return {m_WorldRect.x + m_WorldRect.width * 0.5f, m_WorldRect.y + m_WorldRect.height * 0.5f}; }
    /// The rectangle these fields give inside a parent rectangle.
    Rect ComputeRect(const Rect& parent) const;

    /// Where the pivot sits, in canvas units: the widget's position on the canvas.
    /// Worked out from the parent's last rectangle and the current fields, so it
    /// follows SetPivotPosition at once, before the next layout.
    Vector2 pivotPosition() const;
    /// Moves the widget so that its pivot sits at `canvasPoint` (only anchoredPosition
    /// changes; the rectangle follows at the next layout).
    void SetPivotPosition(Vector2 canvasPoint);

    // ---- shorthands for authoring
    /// Anchors at one point of the parent (0..1), a fixed size, placed at `position` from that point.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotAt = {0.5f, 0.5f});
    /// Stretches over the parent, inset by the given margins (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Keeps the anchors and sets the height (or width) to `size` against the parent's last rectangle.
    void SetHeight(float height);
    void SetWidth(float width);

    RectTransform* parentRect() const;
    /// The canvas this widget is drawn by (the nearest Canvas above it, or on it).
    Canvas* canvas() const;

private:
    friend class Canvas;
    friend class LayoutPass;
    Rect m_WorldRect{0, 0, 0, 0};
};

} // namespace engine
