/*
 * Hands a press to the first taker: overlay, UI layer, then the world box chosen by PickWorld. The
 * two layers are process-wide slots that stay installed until replaced or Reset. A press that
 * reaches the world needs a main camera to become a world point.
 */
#include "engine/core/TapRouter.h"

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteRenderer.h"

#include <limits>

namespace engine {
namespace {
TapRouter::Layer& UiLayer() {
    // A function-local static is built on first use, so a layer can be installed even during
    // static initialisation.
    static TapRouter::Layer layer;
    return layer;
}
TapRouter::Layer& OverlayLayer() {
    static TapRouter::Layer layer;
    return layer;
}
} // namespace

void TapRouter::SetUiLayer(Layer layer) { UiLayer() = std::move(layer); }
bool TapRouter::HasUiLayer() { return static_cast<bool>(UiLayer()); }
void TapRouter::SetOverlayLayer(Layer layer) { OverlayLayer() = std::move(layer); }
void TapRouter::Reset() {
    UiLayer() = nullptr;
    OverlayLayer() = nullptr;
}

BoxCollider2D* TapRouter::PickWorld(Vector2 world) {
    BoxCollider2D* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    int bestOrder = std::numeric_limits<int>::min();
    SceneManager::ForEachObject(
        [&](SceneObject& o) {
            if (o.IsBeingDestroyed()) return true;
            for (auto* box : o.GetComponents<BoxCollider2D>()) {
                if (!box->isActiveAndEnabled()) continue;
                float d = box->Distance(world);
                // Distance 0 passes whatever the pickDistance. With a pickDistance of 0.5, a press
                // 0.3 away stays a candidate and one exactly 0.5 away does not.
                if (d > 0 && d >= box->pickDistance) continue;
                // A box whose object has no renderer keeps the lowest order, so it loses a
                // distance tie to a box with a higher one. Overlapping boxes that both contain the
                // point tie at 0, which makes this order decide.
                int order = std::numeric_limits<int>::min();
                for (auto* r : o.GetComponents<SpriteRenderer>()) order = std::max(order, r->sortingOrder);
                // Strict comparisons: the earliest in the hierarchy keeps a full tie.
                if (d < bestDistance || (d == bestDistance && order > bestOrder)) {
                    best = box;
                    bestDistance = d;
                    bestOrder = order;
                }
            }
            return true;
        },
        false);
    return best;
}

TapRouter::Target TapRouter::Route(Vector2 screen) {
    // Copied so that a layer may replace itself while it handles the press.
    if (Layer overlay = OverlayLayer(); overlay && overlay(screen)) return Target::Ui;
    // Runs only when the overlay is empty or declined the press.
    if (Layer layer = UiLayer(); layer && layer(screen)) return Target::Ui;
    Camera* cam = Camera::main();
    if (!cam) return Target::None;
    Vector3 w = cam->ScreenToWorldPoint(screen);
    BoxCollider2D* box = PickWorld({w.x, w.y});
    if (!box) return Target::None;
    BoxCollider2D::DeliverPointerDown(*box);
    return Target::World;
}

} // namespace engine
