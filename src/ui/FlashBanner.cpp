#include "ui/FlashBanner.h"

#include "core/LocalizationWrapper.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Kelvo {

engine::CanvasGroup& FlashBanner::Group() {
    auto* group = GetComponent<engine::CanvasGroup>();
    return group ? *group : *sceneObject().AddComponent<engine::CanvasGroup>();
}

void FlashBanner::SetText(const std::string& value) {
    LocalizationWrapper::Caption(text.Get(), value);
}

void FlashBanner::ShowWithEffect() {
    engine::Tweens::Kill(this, true);
    engine::CanvasGroup& group = Group();
    engine::Ref<engine::SceneObject> object(&sceneObject());
    engine::Ref<engine::CanvasGroup> g(&group);
    auto fade = [&group](float alpha, float seconds) {
        return engine::UiTweens::Fade(group, alpha, seconds).SetEase(engine::Ease::Linear);
    };
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.AppendCallback([object, g] {
        if (object) object->SetActive(true);
        if (g) g->alpha = 0;
    });
    seq.Append(fade(1, 0.3f));
    seq.AppendInterval(0.3f);
    seq.Append(fade(0, 0.15f));
    seq.Append(fade(1, 0.3f));
    seq.AppendInterval(0.3f);
    seq.Append(fade(0, 0.3f));
    seq.AppendCallback([object] {
        if (object) object->SetActive(false);
    });
    seq.SetId(this).SetUpdate(true);
}

void FlashBanner::Hide() {
    engine::Tweens::Kill(this);
    sceneObject().SetActive(false);
}

void FlashBanner::OnDestroy() { engine::Tweens::Kill(this); }

} // namespace Kelvo
