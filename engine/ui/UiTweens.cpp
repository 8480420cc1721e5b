#include "engine/ui/UiTweens.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Handles, not pointers, in the getters and setters: a tween may outlive a frame in which
// its component goes away, and then it must touch nothing.
Tween UiTweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::To([r] { return r ? Vector3(r->anchoredPosition) : Vector3(); },
                      [r](Vector3 v) { if (r) r->anchoredPosition = {v.x, v.y}; }, Vector3(end), duration, &rect);
}

Tween UiTweens::Move(RectTransform& rect, Vector2 canvasPoint, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::To([r] { return r ? Vector3(r->pivotPosition()) : Vector3(); },
                      [r](Vector3 v) { if (r) r->SetPivotPosition({v.x, v.y}); }, Vector3(canvasPoint), duration, &rect);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::To([r] { return r ? r->anchoredPosition.x : 0.f; }, [r](float v) { if (r) r->anchoredPosition.x = v; },
                      end, duration, &rect);
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::To([r] { return r ? r->anchoredPosition.y : 0.f; }, [r](float v) { if (r) r->anchoredPosition.y = v; },
                      end, duration, &rect);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    Ref<CanvasGroup> g(&group);
    return Tweens::To([g] { return g ? g->alpha : 0.f; }, [g](float v) { if (g) g->alpha = v; }, alpha, duration, &group);
}

Tween UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Ref<Graphic> g(&graphic);
    return Tweens::To([g] { return g ? g->color.a : 0.f; }, [g](float v) { if (g) g->color.a = v; }, alpha, duration,
                      &graphic);
}

Tween UiTweens::Fill(Image& image, float amount, float duration) {
    Ref<Image> i(&image);
    return Tweens::To([i] { return i ? i->fillAmount : 0.f; }, [i](float v) { if (i) i->fillAmount = v; }, amount,
                      duration, &image);
}

Tween UiTweens::PunchAnchorPos(RectTransform& rect, Vector2 punch, float duration, int vibrato, float elasticity) {
    Ref<RectTransform> r(&rect);
    return Tweens::Punch([r] { return r ? Vector3(r->anchoredPosition) : Vector3(); },
                         [r](Vector3 v) { if (r) r->anchoredPosition = {v.x, v.y}; }, Vector3(punch), duration, vibrato,
                         elasticity, &rect);
}

} // namespace engine
