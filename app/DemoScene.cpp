#include "DemoScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace kelvo::cli {
namespace {

std::shared_ptr<engine::Sprite> Disc(engine::Color c) {
    auto tex = std::make_shared<engine::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x - 31.5f, dy = y - 31.5f;
            if (dx * dx + dy * dy <= 31 * 31) tex->SetPixel(x, y, c);
        }
    return engine::Sprite::Create(tex, 64);
}

class Bouncer : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Loop()); }

private:
    engine::Routine Loop() {
        for (int hop = 0;; ++hop) {
            engine::Tweens::Move(transform(), {hop % 2 ? -2.f : 2.f, 0, 0}, 0.5f)
                .SetEase(engine::Ease::InOutQuad)
                .SetTarget(&sceneObject());
            co_await engine::Wait::Seconds(0.5f);
            engine::Log::Infof("Demo hop {}", hop + 1);
        }
    }
};

} // namespace

void RegisterDemoScene() {
    engine::SceneManager::Register(DEMO_SCENE, [](engine::Scene&) {
        engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 5;
        auto* ball = engine::SceneObject::Create("Ball");
        ball->AddComponent<engine::SpriteRenderer>()->sprite = Disc({0.9f, 0.3f, 0.3f, 1});
        ball->AddComponent<Bouncer>();
    });
}

} // namespace kelvo::cli
