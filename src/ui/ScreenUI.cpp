#include "ui/ScreenUI.h"

#include "core/Pool.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/EffectUI.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace Kelvo {

void ScreenUI::SetActive(bool isActive) {
    IsShow = isActive;
    IsFocus = isActive;
    sceneObject().SetActive(isActive);
    if (isActive) {
        onShowDone.Invoke();
        onShow.Invoke();
        onHaveFocus.Invoke(false);
    } else {
        onHideDone.Invoke();
        onHide.Invoke();
        onLostFocus.Invoke(false);
    }
}

void ScreenUI::SetEvent(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    bool hideOnClick = std::any_of(listButtonHideOnClick.begin(), listButtonHideOnClick.end(),
                                   [button](const engine::Ref<engine::Button>& b) { return b.Get() == button; });
    button->onClick.RemoveAllListeners();
    if (hideOnClick) {
        engine::Ref<engine::Button> self(button);
        button->onClick.AddListener([self] {
            if (self) self->sceneObject().SetActive(false);
        });
    }
    button->onClick.AddListener([action = std::move(action)] {
        if (action) action();
    });
}

void ScreenUI::LocateScreen() {
    Pool::Set(&typeid(*this), this);
    IsShow = sceneObject().activeSelf();
}

void ScreenUI::HideBoards() {
    if (auto* balls = WSP()) balls->sceneObject().SetActive(false);
    if (auto* screws = SSP()) screws->sceneObject().SetActive(false);
}

void ScreenUI::Show() {
    if (IsShow) return;
    IsShow = true;
    IsFocus = true;
    ShowButtonHideOnClick();
    engine::Ref<ScreenUI> self(this);
    EffectUI::DoShowHide(&sceneObject(), true, [self](bool) {
        if (self) self->onShowDone.Invoke();
    });
    onShow.Invoke();
    onHaveFocus.Invoke(true);
}

void ScreenUI::Hide() {
    if (!IsShow) return;
    IsShow = false;
    IsFocus = false;
    engine::Ref<ScreenUI> self(this);
    EffectUI::DoShowHide(&sceneObject(), false, [self](bool) {
        if (self) self->onHideDone.Invoke();
    });
    onHide.Invoke();
    onLostFocus.Invoke(true);
}

void ScreenUI::HaveFocus() {
    if (IsFocus) return;
    IsFocus = true;
    onHaveFocus.Invoke(false);
}

void ScreenUI::LostFocus() {
    if (!IsFocus) return;
    IsFocus = false;
    onLostFocus.Invoke(false);
}

void ScreenUI::ShowButtonHideOnClick() {
    for (auto& b : listButtonHideOnClick)
        if (b) b->sceneObject().SetActive(true);
}

} // namespace Kelvo
