#pragma once
// Layout components, applied once a frame by the canvas after the updates and
// before drawing (Canvas::ForceLayout for code that needs fresh rectangles).
//
// A layout group places its active children in a row or column: it writes
// their anchors (top-left), positions and sizes, so when it is switched off
// they simply stay where it last put them.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Sizes a child asks of its layout group; a negative value means "not set".
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    virtual bool vertical() const = 0;
    /// Places the children inside this object's rectangle now.
    void Arrange(RectTransform& self) const;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    bool vertical() const override { return false; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    bool vertical() const override { return true; }
};

/// Keeps a rectangle at a width:height ratio.
class AspectRatioFitter : public Behaviour {
public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    Mode aspectMode = Mode::FitInParent;
    float aspectRatio = 1;
    /// Recomputes the rectangle against the parent's current one, at once.
    void UpdateRect();
};

/// Min, preferred and flexible size of a widget along one axis, as a layout group sees it.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes MeasureLayout(const RectTransform& rect, bool vertical, float crossSize);

} // namespace engine
