#include "engine/ui/EventSystem.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TapRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
EventSystem* g_Current = nullptr;

bool Inside(const Button& b, Vector2 screen) {
    auto* rt = b.GetComponent<RectTransform>();
    Canvas* c = rt ? rt->canvas() : nullptr;
    return c && rt->worldRect().Contains(c->ScreenToCanvas(screen));
}
} // namespace

EventSystem* EventSystem::current() { return g_Current; }

SceneObject* EventSystem::Pick(Vector2 screen) const {
    auto canvases = Canvas::Sorted();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        // Fresh rectangles for a canvas that has not been laid out at this size yet.
        if (c->screenWidth() != Screen::width || c->screenHeight() != Screen::height) c->LayoutNow(Screen::width, Screen::height);
        if (SceneObject* hit = c->Pick(screen)) return hit;
    }
    return nullptr;
}

bool EventSystem::Press(Vector2 screen) {
    if (!isActiveAndEnabled()) return false;
    CancelPress();
    SceneObject* hit = Pick(screen);
    if (!hit) return false;
    if (Button* b = hit->GetComponent<Button>(); b && b->enabled() && b->IsInteractableInHierarchy()) {
        m_Pressed = b;
        b->PointerDown();
    }
    // Scroll views around the target follow the finger from here.
    for (SceneObject* o = hit; o; o = o->parent())
        if (auto* s = o->GetComponent<PagedScrollView>(); s && s->isActiveAndEnabled()) {
            auto* rt = s->GetComponent<RectTransform>();
            if (Canvas* c = rt ? rt->canvas() : nullptr) s->BeginPress(c->ScreenToCanvas(screen));
        }
    return true;
}

void EventSystem::CancelPress() {
    if (Button* b = m_Pressed.Get()) {
        m_Pressed = nullptr;
        b->CancelPress();
    }
    m_Pressed = nullptr;
}

void EventSystem::OnEnable() {
    g_Current = this;
    Ref<EventSystem> self(this);
    TapRouter::SetUiLayer([self](Vector2 screen) { return self && self->Press(screen); });
}

void EventSystem::OnDisable() {
    CancelPress();
    if (g_Current == this) {
        g_Current = nullptr;
        TapRouter::SetUiLayer(nullptr);
    }
}

void EventSystem::Update() {
    Button* b = m_Pressed.Get();
    if (!b) return;
    if (Input::GetPointerUp() || !Input::GetPointer()) {
        m_Pressed = nullptr;
        b->PointerUp(Inside(*b, Input::pointerPosition()));
    }
}

} // namespace engine
