#pragma once
// Turns the loaded scenes into a draw list: sprites by sorting order, then by
// hierarchy order, through the main orthographic camera.
#include "engine/render/RenderBackend.h"

#include <functional>

namespace engine {

class Camera;

class Renderer {
public:
    /// Fills `out` (cleared first) for a target of width×height pixels.
    static void BuildDrawList(std::vector<DrawItem>& out, const Camera& camera, int width, int height);
    /// Extra items drawn after the world (screens, overlays). Called in registration order.
    using Overlay = std::function<void(std::vector<DrawItem>&, int width, int height)>;
    static int AddOverlay(Overlay overlay);
    static void RemoveOverlay(int id);
    static void ClearOverlays();
};

} // namespace engine
