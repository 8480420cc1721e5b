#pragma once
// How big a text will be when the backend draws it, for layout. A backend that
// draws text installs its own measure; without one an estimate stands in, so
// headless layout still works (and stays the same on every machine).
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class TextMetrics {
public:
    /// Width and height in pixels of one line of `text` drawn at `pixelSize`.
    using Measure = std::function<Vector2(std::string_view text, int pixelSize, bool bold)>;
    static Vector2 MeasureLine(std::string_view text, int pixelSize, bool bold);
    /// Height of a line at `pixelSize` (the measure of an empty line).
    static float LineHeight(int pixelSize, bool bold);
    /// Replaces the measure; empty goes back to the estimate. Returns an id for Uninstall.
    static int Install(Measure measure);
    /// Removes the measure only if it is still the one installed under `id`.
    static void Uninstall(int id);
    /// Changes whenever a measure is installed or removed (caches of measured text key on it).
    static uint64_t InstalledId();
    static Vector2 Estimate(std::string_view text, int pixelSize, bool bold);
};

} // namespace engine
