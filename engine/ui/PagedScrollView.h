#pragma once
// A horizontal scroll view that snaps to whole pages. It sits on the viewport
// (which clips its content); each active child of `content` is one page as
// wide as the viewport.
//
// Idle -> Tracking (the press is inside, under the dead zone) -> Dragging (the
// move went sideways past the dead zone: the axis locks and a pressed button
// loses its press) -> Settling (a flick moves one page, else the nearest page;
// a third of the pull past either end; a back-out tween), then onPageChanged.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class PagedScrollView : public Behaviour {
public:
    Ref<RectTransform> content;
    UiEvent<int> onPageChanged;
    float deadZone = 10;         ///< canvas units
    float flickSpeed = 900;      ///< canvas units per second
    float settleTime = 0.3f;

    int currentPage() const { return m_Page; }
    int pageCount() const;
    /// Moves to a page (clamped), with the settle tween or at once; onPageChanged when it changed.
    void JumpToPage(int page, bool animate = true);

    enum class State { Idle, Tracking, Dragging, Settling };
    State state() const { return m_State; }

    // ---- from the event system and the canvas
    void BeginPress(Vector2 canvasPoint);
    /// Sizes the content and its pages to the viewport.
    void ArrangeContent(RectTransform& viewport) const;

    void Update() override;
    void OnDisable() override;

private:
    float PageWidth() const;
    float ContentX() const;
    void SetContentX(float x);
    void Settle(int page);
    State m_State = State::Idle;
    int m_Page = 0;
    Vector2 m_PressPoint;
    float m_StartX = 0;
    float m_Velocity = 0;
    float m_LastX = 0;
};

} // namespace engine
