#pragma once
// The sandbox scene: the controllers a board needs, the sandbox controller in
// place of the game controller, and the groups and boards of the first game scene.
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace Kelvo {

class SandboxController;

class SandboxScene {
public:
    static constexpr const char* NAME = "Sandbox";
    /// Registers the scene under NAME; extra, when given, adds to it after the game
    /// objects are built (a hand-made level, say).
    static void Register(std::function<void(engine::Scene&)> extra = {});
};

} // namespace Kelvo
