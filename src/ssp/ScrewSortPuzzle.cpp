#include "ssp/ScrewSortPuzzle.h"

#include "ssp/Screw.h"
#include "ssp/ScrewBoard.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewLevelLayout.h"
#include "ssp/SpriteByLength.h"
#include "ssp/SspLinks.h"

#include "art/ScrewArtMetrics.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/EventRx.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Kelvo::SSP {

void ScrewSortPuzzle::LocateGroup() { Pool::Set<ScrewSortPuzzle>(this); }

bool ScrewSortPuzzle::IsActive() const { return sceneObject().activeInHierarchy(); }

engine::Camera* ScrewSortPuzzle::MainCamera() const {
    if (GamePlayGroup* g = GamePlay(); g && g->mainCamera) return g->mainCamera.Get();
    return engine::Camera::main();
}

std::string ScrewSortPuzzle::MoveId() const { return fmt::format("ScrewSortPuzzle_{}", GetInstanceID()); }

// ====================================================================== spawn

void ScrewSortPuzzle::ClearLevel() {
    // The animations of the old level must not finish into the new one.
    engine::Tweens::Kill(MoveId(), false);
    for (Screw* screw : m_ListScrew) screw->KillTweens();
    for (ScrewBoard* row : m_ScrewBoards) row->ClearScrewHoles();
    if (m_LevelObject) DestroySceneObject(m_LevelObject.Get());
    m_LevelObject = nullptr;
    m_ListScrew.clear();
    m_ListHole.clear();
    m_ScrewBoards.clear();
    currentScrew = nullptr;
}

void ScrewSortPuzzle::SpawnLevel(int level) {
    if (isSwapGameMode && level == currentLevel) {
        isSwapGameMode = false;
        SetCameraSize(currentLevelWidth);
        return;
    }
    isSwapGameMode = false;
    currentLevel = level;
    ClearLevel();

    if (!listLevelConfig) listLevelConfig = std::make_shared<ListLevelConfigSSP>();
    ScrewLevelLayout layout = ScrewLevelLayout::Make(*listLevelConfig, level);
    levelData = layout.levelData;

    if (layout.numberRow == 1) {
        if (screwBoardCenter) m_ScrewBoards.push_back(screwBoardCenter.Get());
    } else {
        if (screwBoardTop) m_ScrewBoards.push_back(screwBoardTop.Get());
        if (screwBoardBottom) m_ScrewBoards.push_back(screwBoardBottom.Get());
    }
    for (ScrewBoard* row : sceneObject().GetComponentsInChildren<ScrewBoard>(true)) row->sceneObject().SetActive(false);
    for (ScrewBoard* row : m_ScrewBoards) row->sceneObject().SetActive(true);
    if (m_ScrewBoards.size() != static_cast<size_t>(layout.numberRow))
        engine::Log::Errorf("ScrewSortPuzzle: level {} needs {} rows of holes and the board has {}", level,
                            layout.numberRow, m_ScrewBoards.size());

    // The rows take the dealt holes: the only row, or short holes on top and long ones below.
    const std::vector<int>* rowHoles[2] = {&layout.top, &layout.bottom};
    for (size_t r = 0; r < m_ScrewBoards.size() && r < 2; ++r) {
        ScrewBoard* row = m_ScrewBoards[r];
        row->spawnWidth = layout.spacing;
        row->SetListHole(*rowHoles[r], this);
        m_ListHole.insert(m_ListHole.end(), row->holes.begin(), row->holes.end());
    }

    m_LevelObject = CreateSceneObject(fmt::format("Level-{}", level), &transform());
    for (size_t i = 0; i < layout.screwHole.size(); ++i) {
        int h = layout.screwHole[i];
        if (!screwTemplate || h >= static_cast<int>(m_ListHole.size())) {
            engine::Log::Errorf("ScrewSortPuzzle: level {} cannot place its screws (no template or too few holes)", level);
            break;
        }
        engine::SceneObject* obj = engine::SceneObject::Instantiate(*screwTemplate, &m_LevelObject->transform());
        obj->name = fmt::format("Screw-{}", i);
        obj->SetActive(true);
        Screw* screw = obj->GetComponent<Screw>();
        if (!screw) {
            engine::Log::Error("ScrewSortPuzzle: the screw template has no Screw");
            DestroySceneObject(obj);
            break;
        }
        screw->board = this;
        screw->SetLength(layout.screwLength[i]);
        screw->SetStartPosToHole(*m_ListHole[h]);
        if (screw->IsFitHole()) screw->SetOutline(true, true);
        m_ListScrew.push_back(screw);
    }

    currentLevelWidth = layout.levelWidth;
    SetCameraSize(currentLevelWidth);
    isCanMove = true;
    currentScrew = nullptr;
    if (GamePlayGroup* g = GamePlay()) g->countMoving = 0;
}

void ScrewSortPuzzle::SetCameraSize(float levelWidth) {
    engine::Camera* cam = MainCamera();
    if (!cam) return;
    float aspect = cam->aspect() > 0 ? cam->aspect() : 1.f;
    // The least size holds the width a 9:16 screen shows: on a taller one a fixed
    // height would cut the rows at the sides.
    float least = CAMERA_SIZE_MIN * std::max(1.f, CAMERA_MIN_ASPECT / aspect);
    float size = std::max(levelWidth * CAMERA_WIDTH_FACTOR / aspect, least);
    IScreenInGame* screen = Links::Screen();
    engine::Vector2 lo, hi;
    const bool drawn = BoardExtent(lo, hi);
    if (screen && drawn) {
        // The whole board fits the space the HUD leaves it, with a little air.
        engine::Vector2 view = screen->GetGameViewSize();
        if (view.x > 0 && view.y > 0) {
            const float air = 1.04f, viewAspect = view.x / view.y;
            size = std::max({size, (hi.y - lo.y) * air * viewAspect / (2 * aspect), (hi.x - lo.x) * air / (2 * aspect)});
        }
    }
    cam->orthographicSize = std::min(size, CAMERA_SIZE_MAX);
    if (screen && drawn) {
        // Centred in that space, asked once the camera has its size.
        engine::Vector2 centre = screen->GetGameViewCenter();
        engine::Vector3 at = transform().localPosition;
        const float y = centre.y - (lo.y + hi.y) / 2;
        if (std::fabs(y - at.y) > 1e-3f) transform().localPosition = {at.x, y, at.z};
    }
}

bool ScrewSortPuzzle::BoardExtent(engine::Vector2& min, engine::Vector2& max) const {
    const engine::Vector3 origin = transform().position();
    bool any = false;
    for (engine::SpriteRenderer* r : GetSpriteRenderers()) {
        if (!r->enabled() || !r->sprite || !r->sceneObject().activeInHierarchy()) continue;
        engine::Bounds b = r->bounds();
        engine::Vector2 a{b.min().x - origin.x, b.min().y - origin.y}, c{b.max().x - origin.x, b.max().y - origin.y};
        if (!any) {
            min = a;
            max = c;
            any = true;
        } else {
            min = {std::min(min.x, a.x), std::min(min.y, a.y)};
            max = {std::max(max.x, c.x), std::max(max.y, c.y)};
        }
    }
    if (!any) return false;
    // A lifted screw rises by its rest offset; its picture starts with clear space above the head.
    float lift = 0;
    for (Screw* s : m_ListScrew)
        if (s && s->hole) lift = std::max(lift, s->LiftedPosition(*s->hole).y - s->RestPosition(*s->hole).y);
    max.y += std::max(0.f, lift - Art::ScrewMetrics::RENDER_DROP - Art::ScrewMetrics::SCREW_PAD);
    return true;
}

std::vector<engine::SpriteRenderer*> ScrewSortPuzzle::GetSpriteRenderers() const {
    std::vector<engine::SpriteRenderer*> all;
    if (m_LevelObject) m_LevelObject->GetComponentsInChildren(all, true);
    for (ScrewBoard* row : m_ScrewBoards) row->sceneObject().GetComponentsInChildren(all, true);
    std::vector<engine::SpriteRenderer*> once;
    for (auto* r : all)
        if (std::find(once.begin(), once.end(), r) == once.end()) once.push_back(r);
    return once;
}

// ====================================================================== moves and win

void ScrewSortPuzzle::FinishMoves() {
    engine::Tweens::Complete(MoveId());
    for (Screw* s : m_ListScrew) engine::Tweens::Complete(s->MoveId());
}

void ScrewSortPuzzle::OnScrewChangeHole(Screw& screw) {
    if (GamePlayGroup* g = GamePlay())
        g->SetPlayerData([](PlayerSecret& p) {
            // A forged save may already sit at the top.
            int& countMove = p.GetLevelModePlayInfo().countMove;
            countMove = SaturatingAdd(countMove, 1);
            p.stats.totalTaps = SaturatingAdd(p.stats.totalTaps, 1);
        });
    if (screw.IsFitHole()) EventRx<std::string>::SendEvent(EventList::GamePlay::NEW_TUBE_COMPLETE, "");
}

void ScrewSortPuzzle::CheckWin() {
    GamePlayGroup* g = GamePlay();
    if (!IsActive() || (g && g->IsWin())) return;
    bool all = std::all_of(m_ListScrew.begin(), m_ListScrew.end(),
                           [](const Screw* s) { return s->isInHole && s->IsFitHole(); });
    if (all) OnWinLevel();
}

void ScrewSortPuzzle::OnWinLevel() {
    if (auto* s = Links::Sound()) s->PlayWin();
    isCanMove = false;
    // The companion switch shows the ball-sort board next, keeping its level as it was.
    if (WSP::WaterSortPuzzle* wsp = WSP()) wsp->isSwapGameMode = Game()->isHaveCompanion;
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN, EventParam());
}

// ====================================================================== tutorial

void ScrewSortPuzzle::ShowTutorialHandAtHole(int index) {
    // Locking the board on a hole that does not exist would leave nothing to tap.
    if (index < 0 || index >= static_cast<int>(m_ListHole.size())) {
        engine::Log::Errorf("ScrewSortPuzzle: no hole {} to show the tutorial hand at", index);
        return;
    }
    for (ScrewHole* h : m_ListHole) h->isCanMove = false;
    for (Screw* s : m_ListScrew) s->isCanMove = false;
    ScrewHole* hole = m_ListHole[index];
    hole->ShowTutorialHand();
    hole->isCanMove = true;
    for (Screw* s : m_ListScrew)
        if (s->hole.Get() == hole) s->isCanMove = true;
}

void ScrewSortPuzzle::SetDoneTutorial() {
    for (ScrewHole* h : m_ListHole) h->isCanMove = true;
    for (Screw* s : m_ListScrew) s->isCanMove = true;
}

} // namespace Kelvo::SSP
