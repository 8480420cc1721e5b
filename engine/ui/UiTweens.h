#pragma once
// Tweens of widget values on the engine's tween manager: anchored position,
// group alpha, graphic alpha and fill, and a punch of the anchored position.
// Each is bound to the component it animates and dies with it. Scale uses
// Tweens::Scale on the widget's transform.
#include "engine/tween/Tweens.h"

namespace engine {

class RectTransform;
class CanvasGroup;
class Graphic;
class Image;

class UiTweens {
public:
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    /// Moves the widget's pivot to a point of the canvas (RectTransform::SetPivotPosition).
    static Tween Move(RectTransform& rect, Vector2 canvasPoint, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fill(Image& image, float amount, float duration);
    static Tween PunchAnchorPos(RectTransform& rect, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1);
};

} // namespace engine
