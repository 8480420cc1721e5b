#include "ui/BasePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace Kelvo {

std::string BasePopup::TweenIdText() const { return "Anim" + std::to_string(sceneObject().GetInstanceID()); }

void BasePopup::BindClose() {
    engine::Ref<BasePopup> self(this);
    SetEvent(btnClose.Get(), [self] {
        if (self) self->OnHideClick();
    });
}

// Bound at creation and again at start: a popup built in code gets its close button
// after the component was added.
void BasePopup::Awake() { BindClose(); }
void BasePopup::Start() { BindClose(); }

void BasePopup::Show() {
    std::string id = TweenIdText();
    engine::Tweens::Kill(id);
    IsShow = true;
    IsFocus = true;
    sceneObject().SetActive(true);
    if (blackPanel) blackPanel->SetActive(isShowBlackPanel);
    if (engine::SceneObject* panel = mainPanel.Get()) {
        panel->transform().localScale = engine::Vector3::One();
        if (auto* fitter = panel->GetComponent<engine::AspectRatioFitter>()) fitter->UpdateRect();
        if (isHaveAnim) {
            engine::Vector3 target = panel->transform().localScale;
            panel->transform().localScale = engine::Vector3::Zero();
            engine::Ref<BasePopup> self(this);
            engine::Tweens::Scale(panel->transform(), target, TWEEN_TIME)
                .SetEase(engine::Ease::InQuad)
                .SetUpdate(true)
                .SetId(id)
                .OnComplete([self] {
                    if (self) self->onShowDone.Invoke();
                });
        } else {
            onShowDone.Invoke();
        }
    } else {
        onShowDone.Invoke();
    }
    onShow.Invoke();
    onHaveFocus.Invoke(true);
}

void BasePopup::Hide() {
    std::string id = TweenIdText();
    engine::Tweens::Kill(id);
    IsShow = false;
    IsFocus = false;
    engine::SceneObject* panel = mainPanel.Get();
    if (isHaveAnim && panel) {
        engine::Ref<BasePopup> self(this);
        engine::Tweens::Scale(panel->transform(), 0.f, TWEEN_TIME)
            .SetEase(engine::Ease::InBack)
            .SetUpdate(true)
            .SetId(id)
            .OnComplete([self] {
                if (!self) return;
                self->sceneObject().SetActive(false);
                self->onHideDone.Invoke();
            });
    } else {
        sceneObject().SetActive(false);
        onHideDone.Invoke();
    }
    onHide.Invoke();
    onLostFocus.Invoke(true);
}

void BasePopup::OnDestroy() { engine::Tweens::Kill(TweenIdText()); }

} // namespace Kelvo
