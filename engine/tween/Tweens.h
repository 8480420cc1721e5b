#pragma once
// The tween manager: makes tweens, steps them once per frame and finds them by id.
//
// Stepping consumes the frame's time in order: a tween uses what it needs and
// hands the rest on, so zero-length steps and callbacks chain inside one frame
// and a long frame never skips a callback (it runs once, in its turn).
//
// Every tween is owned here and reached through handles (Tween.h) or ids.
// Killed tweens are marked dead at once and freed after the frame's pass, so a
// callback may kill its own tween or start new ones (those first step in the
// next Update). Creating tweens allocates; stepping running ones does not.
// Main thread only.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class SpriteRenderer;
class Transform;

class Tweens {
public:
    // ---- value tweens: from the value at start to `end` over `duration` seconds.
    // `owner` is the object the getter and setter touch; the tween dies with it
    // (pass null when they touch nothing that can be destroyed). New kinds of
    // target are written on these two.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                    const Object* owner = nullptr);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration, const Object* owner = nullptr);
    /// From `from` to `to` through a setter only (a fill fraction, a counter).
    static Tween Fill(std::function<void(float)> setter, float from, float to, float duration,
                      const Object* owner = nullptr);

    // The helpers below are bound to what they animate: the transform's scene
    // object, or the renderer.
    /// World position.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween MoveLocal(Transform& transform, Vector3 end, float duration);
    /// Local scale.
    static Tween Scale(Transform& transform, Vector3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    /// Colour alpha of a sprite.
    static Tween Fade(SpriteRenderer& renderer, float alpha, float duration);

    /// A shake that swings out by `punch` and settles back where it started:
    /// `vibrato` oscillations over the duration, fading linearly to nothing.
    /// elasticity 0..1: how far it swings back past the start (0 never, 1 as far
    /// as out). Ends exactly at the start value.
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato = 10, float elasticity = 1, const Object* owner = nullptr);
    /// Local position.
    static Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    /// Local scale.
    static Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    /// Runs `callback` once after `seconds` (scaled time unless SetUpdate(true)).
    static Tween DelayedCall(float seconds, std::function<void()> callback);
    static Sequence CreateSequence();

    // ---- the frame
    /// Steps every top-level tween by its clock's delta, in creation order.
    /// Called once per frame by the App. Negative or non-finite deltas count as 0.
    static void Update(float scaledDelta, float unscaledDelta);

    // ---- by id. Ids address top-level tweens: one inside a sequence is
    // reached through its sequence. An object as id also matches the tweens
    // bound to it (SetTarget, or the object a helper animates).
    /// complete = false: the tween stops where it is and runs nothing more
    /// (only OnKill). complete = true: it plays through the rest of its current
    /// pass at once, in order, so its values reach their end and every callback
    /// step still ahead of it runs once (a looping sequence inside it plays its
    /// remaining passes), then OnComplete and OnKill; its own later loops are
    /// dropped (a yoyo caught on a return pass ends at its start values).
    /// A tween whose bound object is gone dies silently instead.
    /// Returns how many tweens were killed. Tweens started by those callbacks
    /// are not touched.
    static int Kill(const TweenId& id, bool complete = false);
    /// Same as Kill(id, true).
    static int Complete(const TweenId& id);
    /// A matching top-level tween is alive (waiting on its delay counts).
    static bool IsTweening(const TweenId& id);
    static int KillAll(bool complete = false);
    /// Drops every tween with no callback at all (tests, App teardown).
    static void Clear();
    /// Top-level tweens alive.
    static int ActiveCount();
};

} // namespace engine
