#pragma once
// A real-time fallback for flows that wait on an advertisement: once armed, the
// action runs resumeDuration real seconds later unless it is stopped first, so
// a screen moves on even when the ad service never reports back.
#include "core/_BaseBehaviour.h"

#include <functional>

namespace Kelvo {

class ResumeChecker : public _BaseBehaviour {
public:
    float resumeDuration = 1.f;
    std::function<void()> onResume;
    float timeStartPause = 0;
    bool isCheckResume = false;

    /// Remembers the action and the real time now, and arms the check; a second
    /// call replaces the first action.
    void StartPause(std::function<void()> action);
    /// Disarms and forgets the action.
    void Stop();

    void Update() override;
};

} // namespace Kelvo
