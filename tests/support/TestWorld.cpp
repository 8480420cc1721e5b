#include "support/TestWorld.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace {
std::string MakeTempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("kelvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base.string();
}
} // namespace

TestWorld::TestWorld(engine::AppOptions options) : m_Options(std::move(options)) {
    engine::Log::SetConsoleEnabled(std::getenv("KELVO_TEST_LOG") != nullptr);
    m_DataDir = m_Options.dataDir.empty() ? MakeTempDir() : m_Options.dataDir;
    m_Options.dataDir = m_DataDir;
    m_Options.virtualClock = true;
    m_App = std::make_unique<engine::App>(m_Options);
}

TestWorld::~TestWorld() {
    m_App.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_DataDir, ec);
}

void TestWorld::Restart() {
    m_App.reset();
    m_App = std::make_unique<engine::App>(m_Options);
}

void TestWorld::Step(double seconds) {
    int frames = std::max(1, static_cast<int>(seconds / m_Options.virtualStep + 0.5));
    StepFrames(frames);
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_App->Frame();
}

void TestWorld::StepOnce(float seconds) { m_App->Frame(seconds); }

void TestWorld::TapScreen(float x, float y) {
    engine::Input::InjectPointerDown({x, y});
    m_App->Frame();
    engine::Input::InjectPointerUp({x, y});
    m_App->Frame();
}

void TestWorld::TapWorld(float x, float y) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr) << "TapWorld needs a main camera";
    engine::Vector2 s = cam->WorldToScreenPoint({x, y, 0});
    TapScreen(s.x, s.y);
}

void TestWorld::Click(const engine::Button* button) {
    ASSERT_NE(button, nullptr) << "Click needs a button";
    auto* rect = button->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    ASSERT_NE(canvas, nullptr) << "the button is on no canvas";
    // Rectangles as they are now, not as the last frame left them.
    engine::Canvas::ForceLayout();
    engine::Vector2 s = canvas->CanvasToScreen(rect->center());
    TapScreen(s.x, s.y);
}
