#pragma once
// A headless engine with a virtual clock and a temporary data folder, for
// driving real scenes from tests.
#include "engine/app/App.h"
#include "engine/core/Math.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class SceneObject;
class Behaviour;
class Button;
} // namespace engine

class TestWorld {
public:
    explicit TestWorld(engine::AppOptions options = {});
    ~TestWorld();

    engine::App& app() { return *m_App; }
    const std::string& dataDir() const { return m_DataDir; }

    /// Frames of 1/60 s until `seconds` have passed (at least one frame).
    void Step(double seconds);
    void StepFrames(int frames);
    /// One frame of exactly `seconds` (a long frame).
    void StepOnce(float seconds);

    /// A pointer press and release at a screen pixel (top-left origin); the
    /// press is seen in the next frame, the release in the frame after.
    void TapScreen(float x, float y);
    /// The same at a world point, through the main camera.
    void TapWorld(float x, float y);

    /// A tap at the centre of the button's rectangle through the real event
    /// system: whatever lies on top there takes it, as for a player's finger.
    void Click(const engine::Button* button);

    /// Starts a fresh App on the same data folder, as a restarted process would.
    void Restart();

private:
    engine::AppOptions m_Options;
    std::string m_DataDir;
    std::unique_ptr<engine::App> m_App;
};
