// What the browser test asks the running page: the state it checks (level,
// screen in front) and where a player would tap next on a screw-sort board or
// on the consent question, in the page's CSS pixels. It only reads: every tap
// is the test's own, through the browser's input events.
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "services/ConsentController.h"
#include "ssp/Screw.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/ScreenUI.h"
#include "ui/UIGroup.h"
#include "ui/results/ResultScreens.h"

#include "engine/app/App.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>
#include <SDL.h>

#include <string>

using namespace Kelvo;

namespace {

nlohmann::json CssPoint(engine::Vector2 screen) {
    auto* platform = engine::App::Current() ? dynamic_cast<engine::SdlPlatform*>(engine::App::Current()->platform()) : nullptr;
    if (!platform || !platform->window()) return nullptr;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(platform->window(), &ww, &wh);
    SDL_GetRendererOutputSize(platform->renderer(), &ow, &oh);
    if (ww <= 0 || ow <= 0) return nullptr;
    const float scale = static_cast<float>(ow) / ww;
    const auto& area = platform->playArea();
    return {{"x", (screen.x + area.x) / scale}, {"y", (screen.y + area.y) / scale}};
}

nlohmann::json WorldPoint(engine::BoxCollider2D* box, engine::Vector3 fallback) {
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    engine::Camera* cam = gameplay && gameplay->mainCamera ? gameplay->mainCamera.Get() : engine::Camera::main();
    if (!cam) return nullptr;
    return CssPoint(cam->WorldToScreenPoint(box ? box->bounds().center : fallback));
}

nlohmann::json ButtonPoint(const engine::Ref<engine::Button>& button) {
    if (!button || !button->sceneObject().activeInHierarchy() || !button->interactable()) return nullptr;
    auto* rect = button->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return nullptr;
    engine::Canvas::ForceLayout();
    return CssPoint(canvas->CanvasToScreen(rect->center()));
}

// The next tap of a screw-sort move: a screw that belongs in the empty hole
// (else any that can move), or the empty hole once a screw is lifted.
nlohmann::json ScrewTap() {
    auto* puzzle = Pool::Get<SSP::ScrewSortPuzzle>();
    auto* gameplay = Pool::Get<GamePlayGroup>();
    if (!puzzle || !puzzle->IsActive() || !puzzle->LevelObject() || !gameplay || !puzzle->isCanMove ||
        gameplay->countMoving != 0)
        return nullptr;
    const auto& screws = puzzle->ListScrew();
    const SSP::ScrewHole* empty = nullptr;
    for (const SSP::ScrewHole* h : puzzle->ListHole()) {
        bool taken = false;
        for (const SSP::Screw* s : screws) taken = taken || s->hole.Get() == h;
        if (!taken && !empty) empty = h;
    }
    if (!empty) return nullptr;
    if (puzzle->currentScrew)
        return {{"what", "hole"}, {"at", WorldPoint(empty->boxCollider2D.Get(), empty->transform().position())}};
    SSP::Screw* pick = nullptr;
    for (SSP::Screw* s : screws)
        if (!pick && !s->IsFitHole() && s->isCanMove && s->length == empty->length) pick = s;
    for (SSP::Screw* s : screws)
        if (!pick && !s->IsFitHole() && s->isCanMove) pick = s;
    if (!pick) return nullptr;
    return {{"what", "screw"}, {"at", WorldPoint(pick->boxCollider2D.Get(), pick->transform().position())}};
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvo_web_probe() {
    static std::string out;
    nlohmann::json j;
    auto player = Pool::Get<PlayerSecret>();
    j["level"] = player ? player->GetLevelModePlayInfo("NORMAL").level : 0;
    auto* gameplay = Pool::Get<GamePlayGroup>();
    j["inGame"] = gameplay && gameplay->IsInGame();
    auto* puzzle = Pool::Get<SSP::ScrewSortPuzzle>();
    j["screwBoard"] = puzzle && puzzle->IsActive() && puzzle->LevelObject();
    std::string front;
    if (auto* ui = Pool::Get<UIGroup>()) {
        ScreenUI* top = nullptr;
        for (auto& s : ui->ListScreen())
            if (s && s->IsShow && s->IS_PAUSE_GAME() && (!top || s->ShowOrder > top->ShowOrder)) top = s.Get();
        if (top) front = dynamic_cast<ScreenLevelWin*>(top) ? "win" : top->sceneObject().name;
        if (auto* win = dynamic_cast<ScreenLevelWin*>(top)) j["winNext"] = ButtonPoint(win->btnNoThanks);
    }
    j["front"] = front;
    auto* consent = engine::FindFirstObjectOfType<ConsentController>();
    j["consent"] = consent ? ButtonPoint(consent->btnAccept) : nullptr;
    j["tap"] = ScrewTap();
    auto* platform = engine::App::Current() ? dynamic_cast<engine::SdlPlatform*>(engine::App::Current()->platform()) : nullptr;
    j["paused"] = platform && platform->paused();
    j["pointer"] = CssPoint(engine::Input::pointerPosition());
    out = j.dump();
    return out.c_str();
}
