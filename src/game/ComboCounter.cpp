#include "game/ComboCounter.h"

#include "core/LocalizationWrapper.h"

#include "game/GamePlayGroup.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvo {

void ComboCounter::IncreaseCombo() {
    const float now = static_cast<float>(engine::Time::timeSinceLevelLoad);
    // A lone earlier completion has expired.
    if (currentCount == 1 && now - lastTimeCount > comboMaxTime) SetCount(0);
    lastTimeCount = now;
    SetCount(currentCount + 1);
    if (currentCount > 1) {
        currentTime = comboMaxTime;
        if (engine::Image* fill = imageFill.Get()) fill->fillAmount = 1.f;
        ShowEffect();
    }
}

void ComboCounter::ResetCombo() {
    currentTime = 0;
    SetCount(0);
}

void ComboCounter::SetCount(int count) {
    currentCount = count;
    SetActive(&sceneObject(), currentCount > 1);
    LocalizationWrapper::Translation(textInfo.Get(), TEXT_FORMAT, {{"0", std::to_string(currentCount)}});
}

void ComboCounter::SetIsFreeze(bool freeze) {
    isFreeze = freeze;
    if (engine::Image* fill = imageFill.Get())
        fill->color = freeze ? engine::Color{0.5f, 0.5f, 0.5f, fill->color.a} : engine::Color{1, 1, 1, fill->color.a};
}

void ComboCounter::Update() {
    if (currentCount <= 1 || currentTime <= 0 || isFreeze) return;
    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay || !gameplay->IsInGame()) return;
    const float dt = engine::Time::deltaTime;
    currentTime = std::max(0.f, currentTime - dt);
    if (engine::Image* fill = imageFill.Get()) {
        const float target = comboMaxTime > 0 ? currentTime / comboMaxTime : 0.f;
        const float step = comboMaxTime > 0 ? dt / comboMaxTime : 1.f;
        if (fill->fillAmount > target) fill->fillAmount = std::max(target, fill->fillAmount - step);
        else fill->fillAmount = std::min(target, fill->fillAmount + step);
    }
    if (currentTime <= 0) SetCount(0);
}

std::string ComboCounter::EffectId() const { return fmt::format("ComboEffect{}", sceneObject().GetInstanceID()); }

void ComboCounter::ShowEffect() { ShowEffectSequence(); }

engine::Sequence ComboCounter::ShowEffectSequence() {
    const std::string id = EffectId();
    engine::Tweens::Kill(id, false);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetId(id).SetTarget(&sceneObject());
    engine::Image* flash = imageFlash.Get();
    if (flash) {
        SetActive(&flash->sceneObject(), true);
        flash->color.a = 1.f;
    }
    transform().localScale = {1, 1, 1};
    sequence.Join(engine::Tweens::PunchScale(transform(), {0.1f, 0.1f, 0.1f}, 0.5f, 10, 1.f));
    if (flash) {
        engine::Ref<engine::Image> flashRef(flash);
        sequence.Join(engine::Tweens::Fill(
            [flashRef](float a) {
                if (engine::Image* f = flashRef.Get()) f->color.a = a;
            },
            1.f, 0.f, 0.5f, flash));
        sequence.AppendCallback([flashRef] {
            if (engine::Image* f = flashRef.Get()) f->sceneObject().SetActive(false);
        });
    }
    return sequence;
}

} // namespace Kelvo
