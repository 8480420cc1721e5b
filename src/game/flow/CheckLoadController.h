#pragma once
// Sits in every game scene: a game scene opened on its own during development
// (an editor run) brings up the controller scene, which then loads the game
// scene the way the game does.
#include "core/_BaseBehaviour.h"

#include <string>

namespace Kelvo {

class CheckLoadController : public _BaseBehaviour {
public:
    std::string controllerSceneName = "Game";

    void Awake() override;
    /// True when a check has replaced the scene with the controller scene.
    bool didLoad() const { return m_DidLoad; }

private:
    bool m_DidLoad = false;
};

} // namespace Kelvo
