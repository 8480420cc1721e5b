/*
 * Builds tweens as nodes in the TweenManager's pool and hands back handles made of a node's index
 * and generation. Value tweens get their node from NewTweener, then fill in its payload; the
 * transform and sprite helpers only supply lambdas and an owner to To or Punch. No getter or
 * setter is called while building, so a tween does nothing until the manager steps it. The frame
 * and id functions forward to that same manager.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
using detail::NodeKind;
using detail::TweenManager;
using detail::TweenNode;

// Turns negative, NaN and infinite times into 0, so -2 gives 0 and 0.5 stays 0.5. NaN already
// fails s > 0; the isfinite test is there for positive infinity, which would make a pass that
// never ends.
double Seconds(float s) { return s > 0 && std::isfinite(s) ? s : 0; }

// Callers need both results: the reference to fill in the payload, and the index to build the
// handle. Settings not touched here keep the node's defaults, such as one loop and OutQuad.
TweenNode& NewTweener(uint32_t& index, float duration, const Object* owner) {
    auto& m = TweenManager::Get();
    index = m.Create(NodeKind::Tweener);
    TweenNode& n = m.At(index);
    n.duration = Seconds(duration);
    n.owner.Set(owner);
    return n;
}
} // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                 const Object* owner) {
    uint32_t index;
    TweenNode& n = NewTweener(index, duration, owner);
    n.tweener().getFloat = std::move(getter);
    n.tweener().setFloat = std::move(setter);
    n.tweener().end = {end, 0, 0};
    return Tween(index, n.generation);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                 float duration, const Object* owner) {
    uint32_t index;
    TweenNode& n = NewTweener(index, duration, owner);
    n.tweener().isVector = true;
    n.tweener().getVector = std::move(getter);
    n.tweener().setVector = std::move(setter);
    n.tweener().end = end;
    return Tween(index, n.generation);
}

Tween Tweens::Fill(std::function<void(float)> setter, float from, float to, float duration, const Object* owner) {
    uint32_t index;
    TweenNode& n = NewTweener(index, duration, owner);
    n.tweener().setFloat = std::move(setter);
    // Marks from as already given. getFloat stays empty on such a tween, and calling an empty
    // std::function throws, so code that reads a start value has to check this flag first.
    n.tweener().fixedFrom = true;
    n.tweener().from = {from, 0, 0};
    n.tweener().end = {to, 0, 0};
    return Tween(index, n.generation);
}

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    // The lambdas hold a bare pointer, so passing the scene object as owner is what keeps them
    // from running once it is destroyed.
    Transform* t = &transform;
    return To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration,
              &transform.sceneObject());
}

Tween Tweens::MoveLocal(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, end, duration,
              &transform.sceneObject());
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return To([t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, end, duration,
              &transform.sceneObject());
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3{end, end, end}, duration);
}

// Bound to the renderer, not its scene object, so destroying just that component ends the tween.
// Only alpha is written; changes made to red, green and blue meanwhile are kept.
Tween Tweens::Fade(SpriteRenderer& renderer, float alpha, float duration) {
    SpriteRenderer* r = &renderer;
    return To([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alpha, duration, &renderer);
}

// The punch vector is an offset, so it goes into change and end stays unset.
Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato, float elasticity, const Object* owner) {
    uint32_t index;
    TweenNode& n = NewTweener(index, duration, owner);
    n.tweener().isVector = true;
    n.tweener().punch = true;
    // Replaces the OutQuad default, so progress through the swings is even over the duration.
    n.ease = Ease::Linear;
    n.tweener().getVector = std::move(getter);
    n.tweener().setVector = std::move(setter);
    n.tweener().change = punch;
    n.tweener().vibrato = std::max(1, vibrato);
    // The finite test comes first because clamp would let NaN through. NaN and both infinities
    // become 1, while 2.5 is cut to 1 and -0.5 to 0.
    n.tweener().elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.f, 0.f, 1.f);
    return Tween(index, n.generation);
}

Tween Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    return Punch([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, punch, duration,
                 vibrato, elasticity, &transform.sceneObject());
}

Tween Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    return Punch([t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, punch, duration, vibrato,
                 elasticity, &transform.sceneObject());
}

// The wait is stored as the node's delay and duration stays 0, so Span() for a 2 second call is 2.
// No owner is set: whatever the callback captures must outlive the wait, or the call must be
// killed first.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    auto& m = TweenManager::Get();
    uint32_t index = m.Create(NodeKind::Callback);
    TweenNode& n = m.At(index);
    n.delay = Seconds(seconds);
    n.callback().action = std::move(callback);
    return Tween(index, n.generation);
}

// Starts with no children and a duration of 0, which grows as steps are added through the handle.
Sequence Tweens::CreateSequence() {
    auto& m = TweenManager::Get();
    uint32_t index = m.Create(NodeKind::Sequence);
    return Sequence(index, m.At(index).generation);
}

void Tweens::Update(float scaledDelta, float unscaledDelta) { TweenManager::Get().Update(scaledDelta, unscaledDelta); }
int Tweens::Kill(const TweenId& id, bool complete) { return TweenManager::Get().Kill(id, complete); }
int Tweens::Complete(const TweenId& id) { return TweenManager::Get().Kill(id, true); }
bool Tweens::IsTweening(const TweenId& id) { return TweenManager::Get().IsTweening(id); }
int Tweens::KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }
void Tweens::Clear() { TweenManager::Get().Clear(); }
int Tweens::ActiveCount() { return TweenManager::Get().ActiveCount(); }

} // namespace engine
