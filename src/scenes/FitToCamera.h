#pragma once
// Keeps a full-screen picture (the background) filling the view of the camera
// it hangs under, whatever size the board fitted the camera to.
#include "engine/core/Behaviour.h"

namespace Kelvo::Scenes {

class FitToCamera : public engine::Behaviour {
public:
    /// World height the picture has at scale 1.
    float authoredHeight = 20.f;
    void LateUpdate() override;
    void Start() override { LateUpdate(); }
};

} // namespace Kelvo::Scenes
