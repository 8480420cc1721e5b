/*
 * Defines the shared frame clocks with their starting values; Reset assigns the same values again,
 * so a changed starting value has to be changed in both places.
 */
#include "engine/core/Time.h"

namespace engine {
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::fixedDeltaTime = 1.f / 50.f;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
double Time::timeSinceLevelLoad = 0;
float Time::timeScale = 1;
int64_t Time::frameCount = 0;

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 1.f / 50.f;
    time = unscaledTime = realtimeSinceStartup = timeSinceLevelLoad = 0;
    timeScale = 1;
    frameCount = 0;
}
} // namespace engine
