#include "engine/ui/LayoutCheck.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

/// Rounding to device pixels and anti-aliased edges: less than this is no fault.
constexpr float SLACK = 1.5f;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Empty(const Rect& r) { return r.width <= 0.5f || r.height <= 0.5f; }

/// How far `inner` pokes out of `outer` on its worst side (0 or less: inside).
float Overhang(const Rect& inner, const Rect& outer) {
    return std::max({outer.x - inner.x, inner.xMax() - outer.xMax(), outer.y - inner.y, inner.yMax() - outer.yMax()});
}

std::string Px(const Rect& r) {
    return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", r.x, r.y, r.width, r.height);
}

bool Shown(const SceneObject& o) { return o.activeSelf() && !o.IsBeingDestroyed(); }

bool IsButton(const SceneObject& o) {
    auto* b = o.GetComponent<Button>();
    return b && b->enabled();
}

bool HoldsButton(const SceneObject& o) {
    for (const auto& child : o.children())
        if (Shown(*child) && (IsButton(*child) || HoldsButton(*child))) return true;
    return false;
}

/// A drawn panel with its own words on it (a counter's pill, a badge, a bubble):
/// read as one thing, like a button.
bool IsLabelledPanel(const SceneObject& o) {
    auto* img = o.GetComponent<Image>();
    if (!img || !img->enabled() || img->color.a <= 0.01f) return false;
    bool labelled = false;
    for (const auto& child : o.children())
        if (Shown(*child))
            if (auto* t = child->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) labelled = true;
    return labelled && !HoldsButton(o);
}

/// Something a player reads or presses, in screen pixels.
struct Element {
    const SceneObject* object;
    Rect rect;
    const SceneObject* screen; ///< the canvas child it belongs to
};

struct Walk {
    float scale;
    float screenH;
    Rect screen, safe;
    std::vector<Element> elements;
    std::vector<LayoutFault> faults;

    Rect ToScreen(const Rect& r) const { return {r.x * scale, screenH - r.yMax() * scale, r.width * scale, r.height * scale}; }

    void Fault(LayoutFault::Kind kind, const SceneObject& o, const Rect& r, std::string detail) {
        faults.push_back({kind, HierarchyPath(o), {}, r, std::move(detail)});
    }

    /// The text as Text::Draw lays it out: its run, and whether it fits its box.
    void CheckText(const Text& t, const Rect& box, bool hasClip, const Rect& clip, bool underButton,
                   const SceneObject* screenObj) {
        if (t.text.empty() || t.color.a <= 0.01f) return;
        if (t.fontSize * scale < 0.5f) return;
        Text::Block block = t.Fit(box.width, box.height, scale);
        int px = block.pixelSize;
        if (block.lines.empty() || block.width <= 0) return;
        if (block.width > box.width + SLACK || block.height > box.height + SLACK)
            Fault(LayoutFault::Kind::TextOverflow, t.sceneObject(), box,
                  fmt::format("needs {:.0f}x{:.0f} px at {} px, has {:.0f}x{:.0f}", block.width, block.height, px,
                              box.width, box.height));
        // The run sits in its box by the alignment, as it is drawn.
        int a = static_cast<int>(t.alignment);
        float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
        Rect run{box.x + (box.width - block.width) * ax, box.y + (box.height - block.height) * ay, block.width,
                 block.height};
        if (hasClip && Overhang(run, clip) > SLACK && !Empty(Intersect(run, clip)))
            Fault(LayoutFault::Kind::TextClipped, t.sceneObject(), run, "cut by the mask " + Px(clip));
        if (!underButton) Place(t.sceneObject(), hasClip ? Intersect(run, clip) : run, screenObj);
    }

    /// A readable or pressable rectangle: on the screen, in the safe area, and kept for the overlaps.
    void Place(const SceneObject& o, const Rect& r, const SceneObject* screenObj) {
        if (Empty(r) || Empty(Intersect(r, screen))) return; // parked off the screen, or cut away
        if (Overhang(r, screen) > SLACK) Fault(LayoutFault::Kind::OutsideScreen, o, r, "screen " + Px(screen));
        else if (Overhang(r, safe) > SLACK) Fault(LayoutFault::Kind::OutsideSafeArea, o, r, "safe area " + Px(safe));
        elements.push_back({&o, r, screenObj});
    }

    void Node(const SceneObject& o, float alpha, bool hasClip, Rect clip, bool underButton, const SceneObject* screenObj) {
        if (!Shown(o)) return;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) return;
        if (auto* g = o.GetComponent<CanvasGroup>()) alpha *= g->alpha;
        if (alpha <= 0.01f) return;
        Vector3 k = o.transform().localScale;
        if (k.x == 0 || k.y == 0) return;
        Rect r = ToScreen(rt->worldRect());

        bool whole = IsButton(o) || (!underButton && IsLabelledPanel(o));
        if (whole && !underButton) Place(o, hasClip ? Intersect(r, clip) : r, screenObj);
        for (const auto& c : o.components())
            if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->enabled() && !c->IsBeingDestroyed())
                CheckText(*t, r, hasClip, clip, underButton || whole, screenObj);

        bool clips = o.GetComponent<RectMask>() != nullptr;
        if (auto* s = o.GetComponent<PagedScrollView>(); s && s->enabled()) clips = true;
        if (clips) {
            clip = hasClip ? Intersect(clip, r) : r;
            hasClip = true;
        }
        for (const auto& child : o.children())
            Node(*child, alpha, hasClip, clip, underButton || whole, screenObj);
    }
};

bool IsAncestor(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

} // namespace

const char* ToString(LayoutFault::Kind kind) {
    switch (kind) {
    case LayoutFault::Kind::TextOverflow: return "text-overflow";
    case LayoutFault::Kind::TextClipped: return "text-clipped";
    case LayoutFault::Kind::Overlap: return "overlap";
    case LayoutFault::Kind::OutsideScreen: return "outside-screen";
    case LayoutFault::Kind::OutsideSafeArea: return "outside-safe-area";
    }
    return "?";
}

std::string LayoutFault::ToString() const {
    std::string s = fmt::format("{} {} {}", engine::ToString(kind), path, Px(rect));
    if (!other.empty()) s += " with " + other;
    if (!detail.empty()) s += " (" + detail + ")";
    return s;
}

std::string HierarchyPath(const SceneObject& object) {
    std::string path = object.name;
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

std::vector<LayoutFault> CheckLayout(const Canvas& canvas) {
    if (!canvas.laidOut() || !canvas.sceneObject().activeInHierarchy()) return {};
    if (auto* g = canvas.GetComponent<CanvasGroup>(); g && g->alpha <= 0.01f) return {};
    Walk w;
    w.scale = canvas.scaleFactor();
    w.screenH = static_cast<float>(canvas.screenHeight());
    w.screen = {0, 0, static_cast<float>(canvas.screenWidth()), w.screenH};
    w.safe = w.ToScreen(canvas.safeArea());
    float alpha = 1;
    if (auto* g = canvas.GetComponent<CanvasGroup>()) alpha = g->alpha;
    for (const auto& child : canvas.sceneObject().children()) w.Node(*child, alpha, false, {}, false, child.get());

    for (size_t i = 0; i < w.elements.size(); ++i)
        for (size_t j = i + 1; j < w.elements.size(); ++j) {
            const Element &a = w.elements[i], &b = w.elements[j];
            if (a.screen != b.screen || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            Rect both = Intersect(a.rect, b.rect);
            if (both.width <= SLACK || both.height <= SLACK) continue;
            w.faults.push_back({LayoutFault::Kind::Overlap, HierarchyPath(*a.object), HierarchyPath(*b.object), a.rect,
                                fmt::format("{:.0f}x{:.0f} px in common", both.width, both.height)});
        }
    return w.faults;
}

std::vector<LayoutFault> CheckLayout() {
    std::vector<LayoutFault> all;
    Canvas::ForceLayout();
    for (Canvas* c : Canvas::Sorted()) {
        auto faults = CheckLayout(*c);
        all.insert(all.end(), faults.begin(), faults.end());
    }
    return all;
}

} // namespace engine
