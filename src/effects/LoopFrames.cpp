#include "effects/LoopFrames.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Kelvo {

void LoopFrames::Start() {
    m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    m_Image = GetComponent<engine::Image>();
}

void LoopFrames::Update() {
    if (listFrames.empty()) return;
    if (fps <= 0) {
        if (!m_SaidBadFps) engine::Log::Warningf("LoopFrames: '{}' has fps {}; the animation stands still", name(), fps);
        m_SaidBadFps = true;
        return;
    }
    // The frame length in seconds, not in whole seconds: 1 / 60 must not round to 0.
    if (engine::Time::time - m_LastTime < 1.0 / fps) return;
    m_LastTime = engine::Time::time;
    int index = m_Count % static_cast<int>(listFrames.size());
    m_Count = index + 1;
    if (m_SpriteRenderer) m_SpriteRenderer->sprite = listFrames[index];
    if (m_Image) m_Image->sprite = listFrames[index];
}

void AutoRotate::Update() { transform().localRotation += rotateVector.z * engine::Time::deltaTime; }

void GroupPosition::AddGroupChilds() {
    transforms.clear();
    for (auto& child : sceneObject().children()) transforms.emplace_back(child.get());
}

void GroupPosition::SetEqualDistance() {
    size_t n = transforms.size();
    if (n < 2 || !transforms.front() || !transforms.back()) return;
    engine::Vector3 first = transforms.front()->transform().position();
    engine::Vector3 last = transforms.back()->transform().position();
    for (size_t i = 0; i < n; ++i)
        if (transforms[i]) transforms[i]->transform().SetPosition(first + (last - first) * (static_cast<float>(i) / (n - 1)));
}

} // namespace Kelvo
