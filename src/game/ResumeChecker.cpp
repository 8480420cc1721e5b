#include "game/ResumeChecker.h"

#include "engine/core/Time.h"

namespace Kelvo {

void ResumeChecker::StartPause(std::function<void()> action) {
    onResume = std::move(action);
    timeStartPause = static_cast<float>(engine::Time::realtimeSinceStartup);
    isCheckResume = true;
}

void ResumeChecker::Stop() {
    isCheckResume = false;
    onResume = nullptr;
}

void ResumeChecker::Update() {
    if (!isCheckResume) return;
    if (engine::Time::realtimeSinceStartup - timeStartPause < resumeDuration) return;
    isCheckResume = false;
    // Moved out first: the action may arm the checker again.
    auto action = std::move(onResume);
    onResume = nullptr;
    if (action) action();
}

} // namespace Kelvo
