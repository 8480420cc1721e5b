#include "ui/EffectUI.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace Kelvo {

std::string EffectUI::TweenIdText() const {
    return std::string("EffectUI_") + (action == ActionType::SHOW ? "SHOW" : "HIDE") +
           std::to_string(sceneObject().GetInstanceID());
}

void EffectUI::DoShowHide(engine::SceneObject* object, bool isShow, std::function<void(bool)> onDone) {
    if (!object) return;
    EffectUI* chosen = nullptr;
    ActionType want = isShow ? ActionType::SHOW : ActionType::HIDE;
    for (auto* e : object->GetComponents<EffectUI>())
        if (e->action == want) chosen = e;
    if (!chosen) {
        object->SetActive(isShow);
        if (onDone) onDone(isShow);
        return;
    }
    chosen->onDone = std::move(onDone);
    chosen->Run(isShow);
}

void EffectUI::TestEffect() {
    onDone = nullptr;
    Run(action == ActionType::SHOW);
}

void EffectUI::Run(bool isShow) {
    engine::SceneObject& object = sceneObject();
    if (effect == EffectType::INSTANTLY) {
        object.SetActive(isShow);
        if (auto done = onDone) done(isShow);
        return;
    }
    std::string id = TweenIdText();
    // The other direction's run is stopped too: a hide still running would otherwise
    // switch the object off after this show.
    std::string instance = std::to_string(object.GetInstanceID());
    engine::Tweens::Kill("EffectUI_SHOW" + instance);
    engine::Tweens::Kill("EffectUI_HIDE" + instance);
    if (!object.activeSelf()) object.SetActive(true);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    if (effect == EffectType::GROUP_CANVAS_FADE) {
        auto* group = object.GetComponent<engine::CanvasGroup>();
        if (!group) group = object.AddComponent<engine::CanvasGroup>();
        group->alpha = isShow ? 0.f : 1.f;
        seq.Append(engine::UiTweens::Fade(*group, isShow ? 1.f : 0.f, time).SetEase(ease));
    } else if (auto* rt = object.GetComponent<engine::RectTransform>()) {
        // Centre anchors with the current size, so the slide is one screen wide.
        engine::Vector2 size = rt->size();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = size;
        rt->anchoredPosition.x = isShow ? size.x : 0.f;
        seq.Append(engine::UiTweens::AnchorPosX(*rt, isShow ? 0.f : -size.x, time).SetEase(ease));
    }
    engine::Ref<EffectUI> self(this);
    seq.SetId(id).SetUpdate(true).SetTarget(&object).OnComplete([self, isShow] {
        if (!self) return;
        if (!isShow) self->sceneObject().SetActive(false);
        if (auto done = self->onDone) done(isShow);
    });
}

void EffectUI::OnDestroy() { engine::Tweens::Kill(TweenIdText()); }

} // namespace Kelvo
