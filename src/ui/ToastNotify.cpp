#include "ui/ToastNotify.h"

#include "core/LocalizationWrapper.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Kelvo {

std::string ToastNotify::TweenIdText() const { return "Toast" + std::to_string(sceneObject().GetInstanceID()); }

ToastNotify& ToastNotify::SetContent(const std::string& text, const LocalizeArgs& args) {
    if (!TxtContent) TxtContent = GetComponentInChildren<engine::Text>(true);
    LocalizationWrapper::Translation(TxtContent.Get(), text, args);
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

    const float rise = RestingRise();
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

float ToastNotify::RestingRise() const {
    constexpr float UNPLACED_RISE = 80;
    auto* rt = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    engine::RectTransform* parent = rt ? rt->parentRect() : nullptr;
    auto* canvasRect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    if (!canvasRect || !parent || !canvas->laidOut()) return UNPLACED_RISE;
    const float centre = parent->worldRect().y + parent->worldRect().height * rt->anchorMin.y;
    // World height 1, seen through the world camera, as a rise of the toast on the canvas.
    float target = engine::Camera::main() ? canvas->WorldToCanvas({0, 1, 0}).y : centre + UNPLACED_RISE;
    // At its largest (it grows to 1.1), with a little air round it.
    constexpr float GAP = 16;
    const float half = rt->size().y * 1.1f / 2 + GAP;
    const engine::Rect screen = canvasRect->worldRect();
    for (const auto& area : keepClearOf) {
        if (!area || !area->sceneObject().activeInHierarchy()) continue;
        const engine::Rect r = area->worldRect();
        if (target + half <= r.y || target - half >= r.y + r.height) continue;
        const float below = r.y - half;
        target = below - half >= screen.y ? below : r.y + r.height + half;
    }
    return target - centre;
}

void ToastNotify::Hide() {
    engine::Tweens::Kill(TweenIdText());
    BaseToast::Hide();
}

void ToastNotify::OnDestroy() { engine::Tweens::Kill(TweenIdText()); }

} // namespace Kelvo
