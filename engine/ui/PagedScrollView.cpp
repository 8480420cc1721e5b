/*
 * Turns a sideways pointer drag into paging by moving the content's anchoredPosition.x, where page
 * p rests at -p times the viewport width. BeginPress records where the press began, Update then
 * polls the pointer each frame until release, and Settle tweens to the chosen page. m_State says
 * whether the drag or the tween is moving the content, so a running tween is killed before
 * something else takes over. m_Page changes when a move finishes, not when it starts.
 */
#include "engine/ui/PagedScrollView.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

int PagedScrollView::pageCount() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    int n = 0;
    // Uses the same filter as ArrangeContent; if the two differed, the content width and the page
    // indexes would no longer agree.
    for (auto& child : c->sceneObject().children())
        if (child->activeSelf() && !child->IsBeingDestroyed() && child->GetComponent<RectTransform>()) ++n;
    return n;
}

float PagedScrollView::PageWidth() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->worldRect().width : 0;
}

float PagedScrollView::ContentX() const { return content ? content->anchoredPosition.x : 0; }
void PagedScrollView::SetContentX(float x) {
    if (content) content->anchoredPosition.x = x;
}

void PagedScrollView::ArrangeContent(RectTransform& viewport) const {
    RectTransform* c = content.Get();
    if (!c) return;
    float w = viewport.worldRect().width;
    int n = pageCount();
    c->anchorMin = {0, 0};
    c->anchorMax = {0, 1};
    c->pivot = {0, 0.5f};
    c->sizeDelta = {w * n, 0};
    // Only y is reset: x holds the current scroll position, which a layout pass must not disturb.
    c->anchoredPosition.y = 0;
    int i = 0;
    for (auto& child : c->sceneObject().children()) {
        if (!child->activeSelf() || child->IsBeingDestroyed()) continue;
        auto* page = child->GetComponent<RectTransform>();
        if (!page) continue;
        page->anchorMin = {0, 0};
        page->anchorMax = {0, 1};
        page->pivot = {0, 0.5f};
        page->sizeDelta = {w, 0};
        // i advances only for children that pass the checks, so hidden ones leave no gap: at width
        // 600 the third live page sits at x = 1200.
        page->anchoredPosition = {w * i++, 0};
    }
}

void PagedScrollView::JumpToPage(int page, bool animate) {
    int n = pageCount();
    if (n == 0) return;
    page = std::clamp(page, 0, n - 1);
    if (animate) {
        Settle(page);
        return;
    }
    // The tween must stop first, or its next step would overwrite the position set below.
    Tweens::Kill(this);
    m_State = State::Idle;
    SetContentX(-page * PageWidth());
    bool changed = page != m_Page;
    m_Page = page;
    if (changed) onPageChanged.Invoke(page);
}

void PagedScrollView::Settle(int page) {
    m_State = State::Settling;
    Tweens::Kill(this);
    // The callbacks hold a Ref and test it, because the tween may still run after the view is
    // destroyed.
    Ref<PagedScrollView> self(this);
    float target = -page * PageWidth();
    Tweens::To([self] { return self ? self->ContentX() : 0.f; }, [self](float x) { if (self) self->SetContentX(x); },
               target, settleTime, this)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .SetId(this)
        .OnComplete([self, page] {
            if (!self) return;
            self->m_State = State::Idle;
            bool changed = page != self->m_Page;
            self->m_Page = page;
            if (changed) self->onPageChanged.Invoke(page);
        });
}

void PagedScrollView::BeginPress(Vector2 canvasPoint) {
    if (m_State == State::Settling) {
        // Catching a settling page: the finger holds it where it is.
        Tweens::Kill(this);
    }
    m_State = State::Tracking;
    m_PressPoint = canvasPoint;
    m_StartX = ContentX();
    m_LastX = canvasPoint.x;
    m_Velocity = 0;
}

void PagedScrollView::Update() {
    if (m_State != State::Tracking && m_State != State::Dragging) return;
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas || !canvas->laidOut()) return;
    Vector2 p = canvas->ScreenToCanvas(Input::pointerPosition());
    float dt = Time::unscaledDeltaTime;
    // Smooths the speed, with 60% weight on the newest frame; a zero dt would divide by zero, so
    // it is skipped.
    if (dt > 0) m_Velocity = Mathf::Lerp(m_Velocity, (p.x - m_LastX) / dt, 0.6f);
    m_LastX = p.x;
    float dx = p.x - m_PressPoint.x, dy = p.y - m_PressPoint.y;

    if (m_State == State::Tracking) {
        // An exact diagonal counts as sideways: with a dead zone of 10, (12, 12) starts a drag,
        // while (12, 15) falls to the vertical branch.
        if (std::fabs(dx) > deadZone && std::fabs(dx) >= std::fabs(dy)) {
            m_State = State::Dragging;
            if (EventSystem* es = EventSystem::current()) es->CancelPress();
        } else if (std::fabs(dy) > deadZone) {
            m_State = State::Idle; // a vertical move is not ours
            return;
        }
    }
    if (m_State == State::Dragging) {
        float w = PageWidth();
        float minX = -std::max(0, pageCount() - 1) * w;
        float x = m_StartX + dx;
        // With three pages of 600, minX is -1200: a pull to 90 shows as 30, and one to -1290 shows
        // as -1230.
        if (x > 0) x /= 3;
        else if (x < minX) x = minX + (x - minX) / 3;
        SetContentX(x);
    }
    if (!Input::GetPointer() || Input::GetPointerUp()) {
        if (m_State != State::Dragging) {
            m_State = State::Idle;
            return;
        }
        float w = PageWidth();
        int start = w > 0 ? static_cast<int>(std::lround(-m_StartX / w)) : 0;
        int target = w > 0 ? static_cast<int>(std::lround(-ContentX() / w)) : 0;
        // A flick counts from the page where the press began, not the nearest one: from page 1 at
        // -1200 units per second the target is page 2, however short the drag.
        if (std::fabs(m_Velocity) > flickSpeed) target = start + (m_Velocity < 0 ? 1 : -1);
        target = std::clamp(target, std::max(0, start - 1), start + 1);
        target = std::clamp(target, 0, std::max(0, pageCount() - 1));
        Settle(target);
    }
}

void PagedScrollView::OnDisable() {
    // Completed rather than killed, since m_Page and onPageChanged are updated in the tween's
    // completion callback.
    if (m_State == State::Settling) Tweens::Complete(this);
    else Tweens::Kill(this);
    m_State = State::Idle;
}

} // namespace engine
