#include "ui/TutorialPanel.h"

#include "core/LocalizationWrapper.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <cmath>

namespace Kelvo {

std::string TutorialPanel::Balanced(std::string_view words) {
    // More than a short line: two lines of about the same length read better
    // than a full line and a word left hanging under it.
    if (words.size() <= ONE_LINE || words.find('\n') != std::string_view::npos) return std::string(words);
    const double middle = words.size() / 2.0;
    size_t best = std::string_view::npos;
    for (size_t i = words.find(' '); i != std::string_view::npos; i = words.find(' ', i + 1))
        if (best == std::string_view::npos || std::abs(i - middle) <= std::abs(best - middle)) best = i;
    if (best == std::string_view::npos) return std::string(words);
    std::string out(words);
    out[best] = '\n';
    return out;
}

bool TutorialPanel::IsShown() const { return sceneObject().activeSelf(); }

void TutorialPanel::Show(std::string_view words) {
    if (IsShown() && m_Words == words) return;
    m_Words = std::string(words);
    LocalizationWrapper::Shaped(text.Get(), m_Words, [](const std::string& shown) { return Balanced(shown); });
    sceneObject().SetActive(true);
    engine::Tweens::Kill(this);
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = sceneObject().AddComponent<engine::CanvasGroup>();
        group->blocksRaycasts = false;
    }
    group->alpha = 0;
    transform().localScale = engine::Vector3{0.92f, 0.92f, 1};
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(engine::UiTweens::Fade(*group, 1, FADE_TIME).SetEase(engine::Ease::OutQuad));
    seq.Join(engine::Tweens::Scale(transform(), 1, FADE_TIME).SetEase(engine::Ease::OutBack));
    seq.SetId(this).SetUpdate(true).SetTarget(&sceneObject());
}

void TutorialPanel::Hide() {
    engine::Tweens::Kill(this);
    sceneObject().SetActive(false);
}

void TutorialPanel::OnDestroy() { engine::Tweens::Kill(this); }

} // namespace Kelvo
