#include "ui/CompanionIdle.h"

#include "art/CompanionArt.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <cmath>

namespace Kelvo {

void CompanionIdle::Show(const std::string& companion, bool awake) {
    if (companion != m_Companion || !m_AwakeSprite) {
        m_Companion = companion;
        const Art::Companion who = Art::CompanionByName(companion);
        m_AwakeSprite = Art::CompanionArt::Portrait(who, Art::CompanionPose::Awake);
        m_BlinkSprite = Art::CompanionArt::Portrait(who, Art::CompanionPose::Blink);
        m_AsleepSprite = Art::CompanionArt::Portrait(who, Art::CompanionPose::Asleep);
    }
    m_Awake = awake;
    m_Blinking = false;
    if (portrait) portrait->sprite = awake ? m_AwakeSprite : m_AsleepSprite;
}

void CompanionIdle::Update() {
    if (!portrait || !m_AwakeSprite) return;
    const double t = engine::Time::unscaledTime;
    engine::Transform& shape = portrait->sceneObject().transform();
    if (!m_Awake) {
        // Slow, deep breaths.
        const float breath = 0.035f * static_cast<float>(std::sin(t * 1.8));
        shape.localScale = {1 + breath * 0.6f, 1 + breath, 1};
        return;
    }
    const float bob = static_cast<float>(std::sin(t * 4.0));
    shape.localScale = {1 - 0.015f * bob, 1 + 0.03f * bob, 1};
    const bool blink = std::fmod(t, static_cast<double>(BLINK_EVERY)) < BLINK_FOR;
    if (blink != m_Blinking) {
        m_Blinking = blink;
        portrait->sprite = blink ? m_BlinkSprite : m_AwakeSprite;
    }
}

} // namespace Kelvo
