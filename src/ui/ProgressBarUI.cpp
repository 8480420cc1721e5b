#include "ui/ProgressBarUI.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Kelvo {

void ProgressBarUI::SetProgress(float fraction) {
    if (imageFill) imageFill->fillAmount = std::clamp(fraction, 0.f, 1.f);
}

float ProgressBarUI::progress() const { return imageFill ? imageFill->fillAmount : 0.f; }

engine::Sequence ProgressBarUI::ShowProgress(float from, float to) {
    engine::Tweens::Kill(this);
    from = std::clamp(from, 0.f, 1.f);
    to = std::clamp(to, 0.f, 1.f);
    engine::Ref<ProgressBarUI> self(this);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.AppendCallback([self, from] {
        if (self) self->SetProgress(from);
    });
    seq.Append(engine::Tweens::Fill(
        [self](float f) {
            if (self) self->SetProgress(f);
        },
        from, to, FILL_TIME, this));
    seq.SetId(this).SetTarget(&sceneObject()).SetUpdate(true);
    return seq;
}

void ProgressBarUI::OnDestroy() { engine::Tweens::Kill(this); }

} // namespace Kelvo
