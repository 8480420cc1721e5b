/*
 * Converts between anchor-based fields and rectangles in canvas units. ComputeRect derives a
 * rectangle from the fields and a given parent, while the setters work backwards from the parent's
 * stored m_WorldRect to the fields. Those setters therefore depend on the parent having been laid
 * out already.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// With a parent 1000 wide at x = 0, anchors 0 to 1, sizeDelta.x -40, pivot 0.5 and
// anchoredPosition.x 10, the width is 960, the pivot is at 510 and the left edge is at 30. A
// negative size is clamped to zero.
Rect RectTransform::ComputeRect(const Rect& parent) const {
    float bx0 = parent.x + anchorMin.x * parent.width, by0 = parent.y + anchorMin.y * parent.height;
    float bx1 = parent.x + anchorMax.x * parent.width, by1 = parent.y + anchorMax.y * parent.height;
    float w = std::max(0.f, bx1 - bx0 + sizeDelta.x), h = std::max(0.f, by1 - by0 + sizeDelta.y);
    float px = Mathf::Lerp(bx0, bx1, pivot.x) + anchoredPosition.x;
    float py = Mathf::Lerp(by0, by1, pivot.y) + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

namespace {
/// The point of the parent's rectangle that anchoredPosition is measured from.
Vector2 AnchorPivot(const RectTransform& rt) {
    RectTransform* p = rt.parentRect();
    // Without a parent rectangle the position is measured from the canvas origin.
    if (!p) return {};
    Rect r = p->worldRect();
    float bx0 = r.x + rt.anchorMin.x * r.width, by0 = r.y + rt.anchorMin.y * r.height;
    float bx1 = r.x + rt.anchorMax.x * r.width, by1 = r.y + rt.anchorMax.y * r.height;
    return {Mathf::Lerp(bx0, bx1, rt.pivot.x), Mathf::Lerp(by0, by1, rt.pivot.y)};
}
} // namespace

Vector2 RectTransform::pivotPosition() const { return AnchorPivot(*this) + anchoredPosition; }

void RectTransform::SetPivotPosition(Vector2 canvasPoint) { anchoredPosition = canvasPoint - AnchorPivot(*this); }

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotAt) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    pivot = pivotAt;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of 30 left and 10 right give a size delta of -40 and, below, a shift of 10, so the
    // edges land exactly 30 and 10 inside the parent.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::SetHeight(float height) {
    RectTransform* p = parentRect();
    float ph = p ? p->m_WorldRect.height : 0;
    sizeDelta.y = height - (anchorMax.y - anchorMin.y) * ph;
    // Updates the stored rectangle as well, so readers see the new height before the next layout.
    // The pivot point stays put: going from 100 to 60 with pivot 0.5 raises y by 20.
    m_WorldRect.y += (m_WorldRect.height - height) * pivot.y;
    m_WorldRect.height = std::max(0.f, height);
}

void RectTransform::SetWidth(float width) {
    RectTransform* p = parentRect();
    float pw = p ? p->m_WorldRect.width : 0;
    sizeDelta.x = width - (anchorMax.x - anchorMin.x) * pw;
    m_WorldRect.x += (m_WorldRect.width - width) * pivot.x;
    m_WorldRect.width = std::max(0.f, width);
}

RectTransform* RectTransform::parentRect() const {
    SceneObject* p = sceneObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

} // namespace engine
