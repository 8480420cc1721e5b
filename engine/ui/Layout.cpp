#include "engine/ui/Layout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

bool InLayout(const SceneObject& child) {
    if (!child.activeSelf() || child.IsBeingDestroyed() || !child.GetComponent<RectTransform>()) return false;
    auto* e = child.GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout);
}

const LayoutGroup* GroupOn(const SceneObject& o) {
    for (auto* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) return g;
    return nullptr;
}

} // namespace

LayoutSizes MeasureLayout(const RectTransform& rect, bool vertical, float crossSize) {
    const SceneObject& o = rect.sceneObject();
    LayoutSizes s;
    if (const LayoutGroup* g = GroupOn(o)) {
        bool along = g->vertical() == vertical;
        float pad = vertical ? g->padding.top + g->padding.bottom : g->padding.left + g->padding.right;
        float crossPad = vertical ? g->padding.left + g->padding.right : g->padding.top + g->padding.bottom;
        int n = 0;
        for (auto& child : o.children()) {
            if (!InLayout(*child)) continue;
            LayoutSizes c = MeasureLayout(*child->GetComponent<RectTransform>(), vertical, crossSize - crossPad);
            if (along) {
                s.min += c.min;
                s.preferred += c.preferred;
            } else {
                s.min = std::max(s.min, c.min);
                s.preferred = std::max(s.preferred, c.preferred);
            }
            s.flexible = std::max(s.flexible, c.flexible);
            ++n;
        }
        if (along && n > 1) {
            s.min += g->spacing * (n - 1);
            s.preferred += g->spacing * (n - 1);
        }
        s.min += pad;
        s.preferred += pad;
    } else {
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            Vector2 p = g->PreferredSize(vertical ? crossSize : 0);
            s.preferred = std::max(s.preferred, vertical ? p.y : p.x);
        }
    }
    if (auto* e = o.GetComponent<LayoutElement>(); e && e->enabled()) {
        float mn = vertical ? e->minHeight : e->minWidth;
        float pr = vertical ? e->preferredHeight : e->preferredWidth;
        float fl = vertical ? e->flexibleHeight : e->flexibleWidth;
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void LayoutGroup::Arrange(RectTransform& self) const {
    const SceneObject& o = self.sceneObject();
    std::vector<RectTransform*> kids;
    for (auto& child : o.children())
        if (InLayout(*child)) kids.push_back(child->GetComponent<RectTransform>());
    if (kids.empty()) return;

    bool v = vertical();
    Rect r = self.worldRect();
    float mainSize = (v ? r.height : r.width) - (v ? padding.top + padding.bottom : padding.left + padding.right);
    float crossSize = (v ? r.width : r.height) - (v ? padding.left + padding.right : padding.top + padding.bottom);
    bool controlMain = v ? childControlHeight : childControlWidth;
    bool controlCross = v ? childControlWidth : childControlHeight;
    bool expandMain = v ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = v ? childForceExpandWidth : childForceExpandHeight;

    size_t n = kids.size();
    std::vector<float> main(n), cross(n);
    std::vector<LayoutSizes> sizes(n);
    float available = mainSize - spacing * (n - 1);
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    for (size_t i = 0; i < n; ++i) {
        Rect cr = kids[i]->worldRect();
        float current = v ? cr.height : cr.width;
        if (controlCross) {
            LayoutSizes c = MeasureLayout(*kids[i], !v, 0);
            cross[i] = (expandCross || c.flexible > 0) ? crossSize : std::min(std::max(c.preferred, c.min), crossSize);
        } else {
            cross[i] = v ? cr.width : cr.height;
        }
        sizes[i] = controlMain ? MeasureLayout(*kids[i], v, cross[i]) : LayoutSizes{current, current, 0};
        if (expandMain) sizes[i].flexible = std::max(sizes[i].flexible, 1.f);
        sumMin += sizes[i].min;
        sumPref += sizes[i].preferred;
        sumFlex += sizes[i].flexible;
    }
    float used = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!controlMain) {
            main[i] = sizes[i].preferred;
        } else if (sumPref > available) {
            // Not enough room: shrink everyone from preferred toward minimum alike.
            float t = sumPref > sumMin ? Mathf::Clamp01((available - sumMin) / (sumPref - sumMin)) : 0;
            main[i] = Mathf::Lerp(sizes[i].min, sizes[i].preferred, t);
        } else {
            float extra = available - sumPref;
            main[i] = sizes[i].preferred + (sumFlex > 0 ? extra * sizes[i].flexible / sumFlex : 0);
        }
        used += main[i];
    }
    used += spacing * (n - 1);

    int a = static_cast<int>(childAlignment);
    float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f; // 0 left/top .. 1 right/bottom
    float mainAlign = v ? ay : ax, crossAlign = v ? ax : ay;
    float cursor = std::max(0.f, mainSize - used) * mainAlign;
    for (size_t i = 0; i < n; ++i) {
        // Offsets from the parent's top-left corner, y downwards.
        float along = (v ? padding.top : padding.left) + cursor;
        float across = (v ? padding.left : padding.top) + (crossSize - cross[i]) * crossAlign;
        float x = v ? across : along, y = v ? along : across;
        float w = v ? cross[i] : main[i], h = v ? main[i] : cross[i];
        RectTransform& k = *kids[i];
        k.anchorMin = k.anchorMax = {0, 1};
        k.sizeDelta = {w, h};
        k.anchoredPosition = {x + k.pivot.x * w, -y - h + k.pivot.y * h};
        cursor += main[i] + spacing;
    }
}

void AspectRatioFitter::UpdateRect() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || aspectRatio <= 0 || aspectMode == Mode::None) return;
    RectTransform* parent = rt->parentRect();
    Vector2 ps = parent ? parent->size() : Vector2{};
    Rect now = parent ? rt->ComputeRect(parent->worldRect()) : rt->worldRect();
    switch (aspectMode) {
    case Mode::WidthControlsHeight: rt->sizeDelta.y = now.width / aspectRatio - (rt->anchorMax.y - rt->anchorMin.y) * ps.y; break;
    case Mode::HeightControlsWidth: rt->sizeDelta.x = now.height * aspectRatio - (rt->anchorMax.x - rt->anchorMin.x) * ps.x; break;
    case Mode::FitInParent:
    case Mode::EnvelopeParent: {
        if (ps.x <= 0 || ps.y <= 0) return;
        float w = ps.x, h = ps.x / aspectRatio;
        bool fit = aspectMode == Mode::FitInParent;
        if (fit ? h > ps.y : h < ps.y) {
            h = ps.y;
            w = ps.y * aspectRatio;
        }
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->anchoredPosition = {};
        rt->sizeDelta = {w - ps.x, h - ps.y};
        break;
    }
    case Mode::None: break;
    }
}

} // namespace engine
