/*
 * Flattens the loaded scenes into an ordered list of screen-space items. Collect walks each object
 * tree depth first and records what is visible; BuildDrawList sorts those records, projects them
 * through the camera into quads and then lets the registered overlays append their own items. The
 * scratch entries and the overlay table are static and shared by all calls, so calls must not
 * overlap.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/ParticleEmitter.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteRenderer.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// Exactly one of the two pointers is set. They point into the live scene, so an entry is good only
// during the BuildDrawList call that collected it.
struct Entry {
    int order;
    int hierarchy;
    const SpriteRenderer* sprite;
    const ParticleEmitter* particles;
};

std::vector<Entry>& Scratch() {
    static std::vector<Entry> v;
    return v;
}

std::map<int, Renderer::Overlay>& Overlays() {
    static std::map<int, Renderer::Overlay> m;
    return m;
}
int g_NextOverlay = 1;

// An inactive or dying object returns before its children are visited, which hides its whole
// subtree. The index grows only for recorded entries, parents first, and runs on across scenes, so
// it is a unique tie-break for the sort.
void Collect(SceneObject& o, int& index, std::vector<Entry>& out) {
    if (!o.activeSelf() || o.IsBeingDestroyed()) return;
    for (auto& c : o.components()) {
        if (auto* r = dynamic_cast<SpriteRenderer*>(c.get())) {
            if (r->enabled() && r->sprite && r->color.a > 0) out.push_back({r->sortingOrder, index++, r, nullptr});
        } else if (auto* p = dynamic_cast<ParticleEmitter*>(c.get())) {
            if (p->enabled() && !p->particles().empty()) out.push_back({p->sortingOrder, index++, nullptr, p});
        }
    }
    for (auto& child : o.children()) Collect(*child, index, out);
}

} // namespace

void Renderer::BuildDrawList(std::vector<DrawItem>& out, const Camera& camera, int width, int height) {
    out.clear();
    auto& entries = Scratch();
    entries.clear();
    int index = 0;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& root : s->roots()) Collect(*root, index, entries);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.hierarchy < b.hierarchy;
    });

    // At height 1920 and orthographicSize 5 a unit is 192 pixels, and a point one unit above the
    // camera lands at y 960 - 192 = 768.
    float pixelsPerUnit = height / (2.f * camera.orthographicSize);
    Vector3 c = camera.transform().position();
    auto toScreen = [&](Vector3 w) {
        return Vector2{(w.x - c.x) * pixelsPerUnit + width * 0.5f, height * 0.5f - (w.y - c.y) * pixelsPerUnit};
    };
    for (const Entry& e : entries) {
        if (e.sprite) {
            const SpriteRenderer& r = *e.sprite;
            const Transform& t = r.transform();
            Vector2 sz = r.drawnSize();
            Vector3 scale = t.lossyScale();
            DrawItem item;
            item.kind = DrawItem::Quad;
            DrawQuad& q = item.quad;
            q.texture = r.sprite->texture.get();
            q.source = r.sprite->rect;
            Bounds b = r.bounds();
            q.center = toScreen(b.center);
            q.size = {sz.x * std::fabs(scale.x) * pixelsPerUnit, sz.y * std::fabs(scale.y) * pixelsPerUnit};
            q.rotation = t.rotation();
            q.color = r.color;
            // The size above uses the absolute scale, so a negative scale becomes a mirror here
            // and cancels out the sprite's own flip.
            q.flipX = r.flipX != (scale.x < 0);
            q.flipY = r.flipY != (scale.y < 0);
            out.push_back(item);
        } else {
            for (auto& p : e.particles->particles()) {
                DrawItem item;
                DrawQuad& q = item.quad;
                q.texture = e.particles->sprite ? e.particles->sprite->texture.get() : nullptr;
                if (e.particles->sprite) q.source = e.particles->sprite->rect;
                q.center = toScreen(p.position);
                q.size = {p.size.x * pixelsPerUnit, p.size.y * pixelsPerUnit};
                q.rotation = p.rotation;
                q.color = p.color;
                if (q.color.a > 0) out.push_back(item);
            }
        }
    }
    // Ids only grow and the map is ordered by them, which gives registration order.
    for (auto& [id, overlay] : Overlays()) overlay(out, width, height);
}

int Renderer::AddOverlay(Overlay overlay) {
    int id = g_NextOverlay++;
    Overlays().emplace(id, std::move(overlay));
    return id;
}
void Renderer::RemoveOverlay(int id) { Overlays().erase(id); }
void Renderer::ClearOverlays() { Overlays().clear(); }

} // namespace engine
