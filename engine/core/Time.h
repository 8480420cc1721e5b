#pragma once
// Frame clocks. The App writes them once per frame; everyone else reads.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime;          ///< scaled step of this frame, seconds
    static float unscaledDeltaTime;  ///< real step of this frame
    static float fixedDeltaTime;     ///< fixed step length (1/50 s)
    static double time;              ///< scaled seconds since start
    static double unscaledTime;      ///< unscaled seconds since start
    static double realtimeSinceStartup;
    static double timeSinceLevelLoad; ///< scaled seconds since the last single scene load
    static float timeScale;
    static int64_t frameCount;
    static constexpr float VIRTUAL_STEP = 1.f / 60.f;

    /// Back to the state of a fresh process (tests).
    static void Reset();
};

} // namespace engine
