#include "GalleryLayoutCheck.h"

#include "core/LocalizationWrapper.h"
#include "core/Pool.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/ScreenInGame.h"
#include "ui/UIGroup.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <set>
#include <fmt/format.h>

namespace kelvo::cli {
namespace {

/// Less than this many pixels over the edge is rounding, not a fault.
constexpr float SLACK = 1.5f;

void Add(std::vector<engine::SpriteRenderer*>& into, engine::SceneObject& under) {
    std::vector<engine::SpriteRenderer*> found;
    under.GetComponentsInChildren(found, false);
    into.insert(into.end(), found.begin(), found.end());
}

/// What the active board draws, in screen pixels; empty when no board is shown.
bool BoardOnScreen(engine::Rect& out) {
    using namespace Kelvo;
    std::vector<engine::SpriteRenderer*> drawn;
    if (auto* balls = Pool::Get<WSP::WaterSortPuzzle>(); balls && balls->sceneObject().activeInHierarchy())
        for (WSP::Tube* t : balls->listTube)
            if (t && t->sceneObject().activeInHierarchy()) Add(drawn, t->sceneObject());
    if (auto* screws = Pool::Get<SSP::ScrewSortPuzzle>(); screws && screws->sceneObject().activeInHierarchy())
        for (engine::SpriteRenderer* r : screws->GetSpriteRenderers())
            if (r->sceneObject().activeInHierarchy()) drawn.push_back(r);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (engine::SpriteRenderer* r : drawn) {
        if (!r->enabled() || !r->sprite || r->color.a <= 0.01f) continue;
        engine::Bounds b = r->bounds();
        if (b.extents.x <= 0 || b.extents.y <= 0) continue;
        engine::Vector2 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
        float ax = std::min(lo.x, hi.x), bx = std::max(lo.x, hi.x), ay = std::min(lo.y, hi.y), by = std::max(lo.y, hi.y);
        if (!any) {
            x0 = ax, x1 = bx, y0 = ay, y1 = by;
            any = true;
        } else {
            x0 = std::min(x0, ax), x1 = std::max(x1, bx), y0 = std::min(y0, ay), y1 = std::max(y1, by);
        }
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return any;
}

/// Words on screen that did not come through the string table.
void FindUntranslated(const engine::SceneObject& o, float alpha, std::vector<std::string>& lines) {
    if (!o.activeSelf() || o.IsBeingDestroyed()) return;
    if (auto* g = o.GetComponent<engine::CanvasGroup>()) alpha *= g->alpha;
    if (alpha <= 0.01f) return;
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const engine::Text*>(c.get());
            t && t->enabled() && t->color.a > 0.01f && Kelvo::LocalizationWrapper::HasWords(t->text) &&
            !Kelvo::LocalizationWrapper::ShowsWhatTheDoorGave(*t))
            lines.push_back(fmt::format("untranslated-text {} \"{}\" (show it through LocalizationWrapper)",
                                        engine::HierarchyPath(o), t->text));
    for (const auto& child : o.children()) FindUntranslated(*child, alpha, lines);
}

std::string Px(const engine::Rect& r) {
    return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", r.x, r.y, r.width, r.height);
}

} // namespace

std::vector<std::string> GalleryLayoutFaults() {
    std::vector<std::string> lines;
    for (const engine::LayoutFault& f : engine::CheckLayout()) lines.push_back(f.ToString());
    for (engine::Canvas* c : engine::Canvas::Sorted())
        if (c->laidOut() && c->sceneObject().activeInHierarchy()) FindUntranslated(c->sceneObject(), 1, lines);
    // Each missing term once, where it is first seen.
    static std::set<std::pair<std::string, std::string>> s_Reported;
    for (const auto& missing : Kelvo::LocalizationWrapper::Missing())
        if (s_Reported.insert(missing).second)
            lines.push_back(fmt::format("missing-translation {} msgid \"{}\" (add it to assets/lang/{}.po)",
                                        missing.first, engine::Log::Escape(missing.second), missing.first));

    auto* ui = Kelvo::Pool::Get<Kelvo::UIGroup>();
    Kelvo::ScreenInGame* inGame = ui ? ui->ScreenInGame() : nullptr;
    engine::RectTransform* view = inGame ? inGame->CurrentGameView() : nullptr;
    engine::Canvas* canvas = view ? view->canvas() : nullptr;
    engine::Rect board;
    if (!inGame || !inGame->sceneObject().activeInHierarchy() || !canvas || !BoardOnScreen(board)) return lines;
    engine::Rect r = view->worldRect();
    float s = canvas->scaleFactor(), h = static_cast<float>(canvas->screenHeight());
    engine::Rect space{r.x * s, h - r.yMax() * s, r.width * s, r.height * s};
    float over = std::max({space.x - board.x, board.xMax() - space.xMax(), space.y - board.y, board.yMax() - space.yMax()});
    if (over > SLACK)
        lines.push_back(fmt::format("board-outside-view {} {} (the space between the HUD is {})",
                                    engine::HierarchyPath(view->sceneObject()), Px(board), Px(space)));
    return lines;
}

} // namespace kelvo::cli
