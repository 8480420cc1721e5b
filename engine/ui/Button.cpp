#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

void Button::SetInteractable(bool value) {
    if (m_Interactable == value) return;
    m_Interactable = value;
    if (!value && m_Pressed) CancelPress();
    ApplyLook();
}

bool Button::IsInteractableInHierarchy() const {
    if (!m_Interactable) return false;
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

void Button::SetStyle(const std::string& styleName) {
    m_Style = styleName;
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
    ApplyLook();
}

void Button::ApplyLook() {
    if (m_Style.empty()) return;
    m_ThemeVersion = UiTheme::version();
    const UiStyle& style = UiTheme::Current().Style(m_Style);
    const UiLook& look = !m_Interactable ? style.disabled : m_Pressed ? style.pressed : style.normal;
    if (Image* img = targetGraphic.Get()) img->ApplyStyle(style, look);
    if (Text* t = label.Get()) t->ApplyStyle(style, look);
}

void Button::ScaleTo(float scale, float seconds, bool springy) {
    // Always from the current scale, so a quick tap never jumps.
    Tweens::Kill(this);
    Tweens::Scale(transform(), scale, seconds)
        .SetEase(springy ? Ease::OutBack : Ease::OutQuad)
        .SetUpdate(true)
        .SetId(this);
}

void Button::PointerDown() {
    m_Pressed = true;
    ApplyLook();
    ScaleTo(pressedScale, 0.08f, false);
}

void Button::PointerUp(bool inside) {
    if (!m_Pressed) return;
    m_Pressed = false;
    ApplyLook();
    ScaleTo(1.f, 0.2f, true);
    if (inside && IsInteractableInHierarchy() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::CancelPress() {
    if (!m_Pressed) return;
    m_Pressed = false;
    ApplyLook();
    ScaleTo(1.f, 0.2f, true);
}

void Button::Update() {
    if (!m_Style.empty() && m_ThemeVersion != UiTheme::version()) ApplyLook();
}

void Button::OnDisable() {
    if (m_Pressed) {
        m_Pressed = false;
        ApplyLook();
    }
    Tweens::Kill(this);
    transform().localScale = Vector3::One();
    if (EventSystem* es = EventSystem::current(); es && es->pressedButton() == this) es->CancelPress();
}

void Button::OnDestroy() { Tweens::Kill(this); }

} // namespace engine
