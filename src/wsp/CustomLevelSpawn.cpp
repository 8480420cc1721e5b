// Hand-authored levels on the board: spawning them with or without their own
// layout, and capturing the board as a new authored level.
#include "wsp/WaterSortPuzzle.h"

#include "wsp/Ball.h"
#include "wsp/CustomLevel.h"
#include "wsp/CustomTube.h"
#include "wsp/ListBallColorConfig.h"
#include "wsp/Tube.h"
#include "wsp/gen/RandomPro.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <fmt/format.h>

namespace Kelvo::WSP {

namespace {

/// Combined world bounds of every drawn renderer under the object, inactive ones included.
bool RendererBounds(const engine::SceneObject& root, engine::Bounds& out) {
    // The first drawn renderer sets the box and later ones widen it, so nothing `out` held before
    // gets in. With no sprite anywhere the result is false and `out` is untouched.
    bool any = false;
    for (const engine::SpriteRenderer* r : root.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (!r->sprite) continue;
        engine::Bounds b = r->bounds();
        if (!any) out = b;
        else out.Encapsulate(b);
        any = true;
    }
    return any;
}

} // namespace

// The layout flag wins: with both set, the level keeps its authored places, and useDataBalls only
// decides in SpawnLevelWithLayout whether the colours are dealt anew.
void WaterSortPuzzle::SpawnLevel(CustomLevel& level) {
    customLevel = &level;
    if (level.useTubeLayout) {
        SpawnLevelWithLayout(level);
    } else if (level.useDataBalls) {
        SpawnLevel(level.GetLevelData(), "CustomLevel", level.listColor ? level.listColor : listColorReskinV3,
                   level.isBlindMode);
    }
}

// Builds a board tube for each authored tube, bonus included, then fills the ball list, deals
// colours if asked and fits the camera. The order matters: a tube gets its size and anchors before
// its balls, and the shuffle needs the complete ball list.
void WaterSortPuzzle::SpawnLevelWithLayout(CustomLevel& level) {
    // The balls are spawned from this copy, not from the tubes' own lists, since GetLevelData may
    // have shuffled it.
    LevelData data = level.GetLevelData();
    BeginLevelObject("CustomLevel", level.listColor ? level.listColor : listColorReskinV3, level.isBlindMode, data);

    engine::Bounds bounds;
    bool hasBounds = RendererBounds(level.sceneObject(), bounds);
    // The board moves to the middle of the authored drawing before any tube is placed, keeping its
    // own depth.
    if (hasBounds) transform().SetPosition({bounds.center.x, bounds.center.y, transform().position().z});

    // Counts only the tubes that have data. With the bonus tube second of three, authored tubes 0
    // and 2 take entries 0 and 1.
    size_t nextData = 0;
    std::vector<CustomTube*> authored = level.ListCustomTube();
    for (size_t i = 0; i < authored.size(); ++i) {
        CustomTube* from = authored[i];
        Tube* tube = CreateTube(static_cast<int>(i));
        if (!tube) {
            engine::Log::Error("WaterSortPuzzle: no tube template to build the level");
            break;
        }
        CopyDataToTube(*from, *tube);
        tube->UpdateTubeSprite();
        if (from == level.bonusTubeAdded.Get()) {
            // Removing the bonus tube destroys it, so balls in it would be lost.
            if (!from->listColorID.empty())
                engine::Log::Errorf("CustomLevel {}: the bonus tube {} holds balls; it is spawned empty",
                                    level.sceneObject().name, from->sceneObject().name);
            bonusTubeAdded = tube;
            tube->SetEnable(false);
        } else if (nextData < data.tubes.size()) {
            tube->SpawnBall(data.tubes[nextData++].liquids, isBlindMode);
        }
    }
    listBall.clear();
    for (Tube* t : listTube) listBall.insert(listBall.end(), t->listBall.begin(), t->listBall.end());
    currentBall = nullptr;
    isCanMove = true;

    if (!level.useDataBalls) ShuffleAllSpawnBalls();
    if (hasBounds) SetCameraFitLevelSize({bounds.size().x, bounds.size().y}, 1.f);
    PostSpawnLevel();
}

// Deals the colours already on the board to the same balls in a new order, seeded by the player's
// normal-mode level, so each colour keeps its count and each tube its number of balls. 1, 1, 2, 2
// may become 2, 1, 1, 2 but never 1, 1, 1, 2.
void WaterSortPuzzle::ShuffleAllSpawnBalls() {
    std::vector<int> colors;
    colors.reserve(listBall.size());
    for (const Ball* b : listBall) colors.push_back(b->colorID);
    RandomPro rng(CustomLevel::NormalModeLevel());
    rng.Shuffle(colors);
    for (size_t i = 0; i < listBall.size(); ++i) {
        Ball* b = listBall[i];
        b->SetBallColorID(colors[i]);
        if (b->isShowBlind) b->SetBlindMode(); // a new colour must not show through the hidden look
    }
    // Data tube i is board tube i with the bonus tube, wherever it stands, left out.
    size_t d = 0;
    for (const Tube* t : listTube) {
        if (t == bonusTubeAdded) continue;
        if (d >= levelData.tubes.size()) break;
        // The level data is rewritten from the balls, so it lists the colours just dealt rather
        // than the authored ones.
        std::vector<int>& liquids = levelData.tubes[d++].liquids;
        liquids.clear();
        for (const Ball* b : t->listBall) liquids.push_back(b->colorID);
    }
}

// Makes a board tube stand and look like the authored one and swaps its anchors for copies of the
// authored anchors. Without a holder it stops before the swap and the old anchors stay.
void WaterSortPuzzle::CopyDataToTube(CustomTube& from, Tube& to) {
    if (const engine::SpriteRenderer* src = from.tubeRender.Get(); src && to.tubeRender) {
        engine::SpriteRenderer* dst = to.tubeRender.Get();
        dst->sprite = src->sprite;
        dst->color = src->color;
        dst->flipX = src->flipX;
        dst->flipY = src->flipY;
        dst->sortingOrder = src->sortingOrder;
        dst->size = src->size;
    }
    to.listTubeSprite = from.listTubeSprite;
    to.size = from.size;
    to.transform().SetPosition(from.transform().position());
    to.transform().SetRotation(from.transform().rotation());
    to.transform().localScale = from.transform().localScale;

    engine::SceneObject* holder = to.sample.Get();
    if (!holder) return;
    for (auto& anchor : to.listBallSample)
        if (anchor) engine::SceneObject::Destroy(anchor.Get());
    to.listBallSample.clear();
    if (to.ballAboveSample) engine::SceneObject::Destroy(to.ballAboveSample.Get());
    to.ballAboveSample = nullptr;

    for (engine::SceneObject* anchor : from.GetAnchors()) { // highest first, as a board tube lists them
        engine::SceneObject* copy = engine::SceneObject::Instantiate(*anchor, &holder->transform());
        // The new parent could otherwise shift the copy, so its world position is set again.
        copy->transform().SetPosition(anchor->transform().position());
        to.listBallSample.emplace_back(copy);
    }
    if (engine::SceneObject* lift = from.ballAboveSample.Get()) {
        engine::SceneObject* copy = engine::SceneObject::Instantiate(*lift, &holder->transform());
        copy->transform().SetPosition(lift->transform().position());
        to.ballAboveSample = copy;
    }
    holder->SetActive(false);
}

CustomLevel* WaterSortPuzzle::CreateCustomLevel() {
    auto* obj = engine::SceneObject::Create("Custom-Level", transform().parent());
    auto* level = obj->AddComponent<CustomLevel>();
    // The board is captured first and hidden afterwards; the new level stands beside it under the
    // same parent.
    level->SetDataFromGamePlay(*this);
    sceneObject().SetActive(false);
    return level;
}

// The bonus tube is removed from the board itself, not just left out of the capture.
CustomLevel* WaterSortPuzzle::CreateCustomLevelWithNoAddTube() {
    // RemoveBonusAddTube would first make a bonus tube when there is none.
    if (bonusTubeAdded) RemoveBonusAddTube();
    return CreateCustomLevel();
}

} // namespace Kelvo::WSP
