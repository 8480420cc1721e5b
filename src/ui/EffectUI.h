#pragma once
// The show or hide effect of a screen object: instant, a fade of its canvas
// group, or a slide in from the right and out to the left. An object carries
// at most one for each direction.
#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <string>

namespace Kelvo {

class EffectUI : public engine::Behaviour {
public:
    enum class EffectType { INSTANTLY = 0, GROUP_CANVAS_FADE = 1, SLIDE_RIGHT_LEFT = 2 };
    enum class ActionType { SHOW = 0, HIDE = 1 };

    ActionType action = ActionType::SHOW;
    EffectType effect = EffectType::INSTANTLY;
    engine::Ease ease = engine::Ease::InQuad;
    float time = 0.3f;
    std::function<void(bool)> onDone;

    /// Shows or hides `object` through its last EffectUI of that direction, or
    /// instantly when it has none; onDone(isShow) follows (synchronously when instant).
    static void DoShowHide(engine::SceneObject* object, bool isShow, std::function<void(bool)> onDone = {});
    /// Runs this component's own direction with no callback.
    void TestEffect();
    /// "EffectUI_" + SHOW or HIDE + the object's instance id.
    std::string TweenIdText() const;

    void OnDestroy() override;

private:
    void Run(bool isShow);
};

} // namespace Kelvo
