#include "ui/ToastNotify.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Kelvo {

std::string ToastNotify::TweenIdText() const { return "Toast" + std::to_string(sceneObject().GetInstanceID()); }

ToastNotify& ToastNotify::SetContent(const std::string& text) {
    if (!TxtContent) TxtContent = GetComponentInChildren<engine::Text>(true);
    if (TxtContent) TxtContent->text = text;
    return *this;
}

void ToastNotify::ShowAdsNotReady() { SetContent(TEXT_ADS_NOT_READY).Show(); }

void ToastNotify::Show() {
    if (IsShowing()) return;
    BaseToast::Show();
    auto* rt = GetComponent<engine::RectTransform>();
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = sceneObject().AddComponent<engine::CanvasGroup>();
    transform().localPosition = {};
    transform().localScale = engine::Vector3::One();
    if (rt) rt->anchoredPosition = {};

    // World height 1, seen through the world camera, as a rise of the toast on the canvas.
    float rise = 80;
    if (rt) {
        engine::Canvas* canvas = rt->canvas();
        engine::RectTransform* parent = rt->parentRect();
        if (canvas && parent && canvas->laidOut() && engine::Camera::main()) {
            float target = canvas->WorldToCanvas({0, 1, 0}).y;
            float centre = parent->worldRect().y + parent->worldRect().height * rt->anchorMin.y;
            rise = target - centre;
        }
    }
    std::string id = TweenIdText();
    engine::Tweens::Kill(id);
    group->alpha = 0;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(engine::UiTweens::Fade(*group, 1, 0.5f).SetEase(engine::Ease::InOutQuad));
    if (rt) seq.Join(engine::UiTweens::AnchorPosY(*rt, rise, 0.5f).SetEase(engine::Ease::InOutQuad));
    seq.Join(engine::Tweens::Scale(transform(), 1.1f, DURATION).SetEase(engine::Ease::OutQuad));
    engine::Ref<ToastNotify> self(this);
    seq.SetId(id).SetUpdate(true).SetTarget(&sceneObject()).OnComplete([self] {
        if (self) self->Hide();
    });
}

void ToastNotify::Hide() {
    engine::Tweens::Kill(TweenIdText());
    BaseToast::Hide();
}

void ToastNotify::OnDestroy() { engine::Tweens::Kill(TweenIdText()); }

} // namespace Kelvo
