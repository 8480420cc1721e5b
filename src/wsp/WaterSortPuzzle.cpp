#include "wsp/WaterSortPuzzle.h"

#include "wsp/Ball.h"
#include "wsp/BallRender.h"
#include "wsp/BoardTemplates.h"
#include "wsp/BoardLinks.h"
#include "wsp/BoardAnalysis.h"
#include "wsp/BoardTemplates.h"
#include "wsp/LevelCatalogue.h"
#include "wsp/ListBallColorConfig.h"
#include "wsp/Tube.h"
#include "wsp/gen/RandomPro.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/EventRx.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <set>

namespace Kelvo::WSP {

bool WaterSortPuzzle::IsLocated = false;

namespace {
using engine::Ease;

int DistinctCount(const std::vector<int>& v) { return static_cast<int>(std::set<int>(v.begin(), v.end()).size()); }

} // namespace

void WaterSortPuzzle::LocateGroup() {
    Pool::Set<WaterSortPuzzle>(this);
    IsLocated = true;
}

bool WaterSortPuzzle::IsActive() const { return sceneObject().activeInHierarchy(); }

engine::Camera* WaterSortPuzzle::MainCamera() const {
    if (GamePlayGroup* g = GamePlay(); g && g->mainCamera) return g->mainCamera.Get();
    return engine::Camera::main();
}

// ====================================================================== spawn

void WaterSortPuzzle::SpawnLevel(int level) {
    if (isSwapGameMode && level == currentLevel) {
        isSwapGameMode = false;
        SetListTubePosition();
        return;
    }
    isSwapGameMode = false;
    currentLevel = level;
    customLevel = nullptr;
    isBlindMode = LevelCatalogue::IsBlindLevel(level);
    LevelData data = GetLevelData(level);
    SpawnLevel(data, fmt::format("Level-{}", level), listColorReskinV3, isBlindMode);
}

void WaterSortPuzzle::ClearLevel() {
    for (auto* row : {&sampleRow0, &sampleRow1, &sampleRow2})
        if (*row) (*row)->SetActive(false);
    if (m_LevelObject) engine::SceneObject::Destroy(m_LevelObject.Get());
    m_LevelObject = nullptr;
    listTube.clear();
    listBall.clear();
    currentBall = nullptr;
    isSelectingBall = false;
    bonusTubeAdded = nullptr;
    m_ListColorComplete.clear();
    moveHistory.Clear();
    // A shuffle dealt for the last level is never shown on this one.
    if (m_ShuffleAnalysis) m_ShuffleAnalysis->Forget(BoardAnalysis::Shuffle);
    m_LevelWon = false;
    m_DrawnMiddleY = 0;
}

void WaterSortPuzzle::BeginLevelObject(const std::string& levelName, std::shared_ptr<ListBallColorConfig> palette,
                                       bool blindMode, const LevelData& data) {
    ClearLevel();
    m_LevelObject = engine::SceneObject::Create(levelName, &transform());
    listColor = std::move(palette);
    isBlindMode = blindMode;
    levelData = data;
}

Tube* WaterSortPuzzle::CreateTube(int index) {
    if (!tubeTemplate || !m_LevelObject) return nullptr;
    engine::SceneObject* obj = engine::SceneObject::Instantiate(*tubeTemplate, &m_LevelObject->transform());
    obj->name = fmt::format("Tube-{}", index);
    obj->SetActive(true);
    Tube* tube = obj->GetComponent<Tube>();
    tube->board = this;
    tube->ballTemplate = ballTemplate;
    tube->Init();
    tube->SetEnable(true);
    listTube.push_back(tube);
    return tube;
}

void WaterSortPuzzle::SpawnLevel(const LevelData& data, const std::string& levelName,
                                 std::shared_ptr<ListBallColorConfig> palette, bool blindMode) {
    BeginLevelObject(levelName, std::move(palette), blindMode, data);
    m_SpawnLaysOut = true;
    for (int i = 0; i < data.numberTube; ++i) {
        Tube* tube = CreateTube(i);
        if (!tube) {
            engine::Log::Error("WaterSortPuzzle: no tube template to build the level");
            break;
        }
        if (i < static_cast<int>(data.tubes.size())) {
            const TubeData& t = data.tubes[i];
            if (t.tubeSize != 0) tube->size = t.tubeSize;
            tube->UpdateTubeSprite();
            tube->SpawnBall(t.liquids, isBlindMode);
        } else {
            tube->UpdateTubeSprite();
        }
    }
    listBall.clear();
    for (Tube* t : listTube) listBall.insert(listBall.end(), t->listBall.begin(), t->listBall.end());
    // The bonus tube is settled first, so the rows are dealt once with it.
    PostSpawnLevel();
    m_SpawnLaysOut = false;
    SetListTubePosition();
}

void WaterSortPuzzle::PostSpawnLevel() {
    currentBall = nullptr;
    isCanMove = true;
    GamePlayGroup* gameplay = GamePlay();
    auto player = PlayerData();
    if (gameplay && gameplay->IsHaveAddTube() && player)
        SetBonusAddTube(player->wsp.minorTubeLevel);
    else if (bonusTubeAdded)
        RemoveBonusAddTube();
    if (IScreenInGame* s = Links::Screen()) {
        s->SetCanUndo(false, true);
        s->SetCanAddTube(IsCanAddTube());
        s->SetCanShuffle(IsCanShuffle());
    }
    if (gameplay) gameplay->countMoving = 0;
}

void WaterSortPuzzle::FinishMoves() {
    if (m_LevelObject) engine::Tweens::Complete(m_LevelObject.Get());
    for (Tube* t : listTube) engine::Tweens::Complete(t->MoveId());
    for (Ball* b : listBall) engine::Tweens::Complete(b->MoveId());
}

std::vector<engine::SpriteRenderer*> WaterSortPuzzle::GetSpriteRenderers() const {
    if (!m_LevelObject) return {};
    return m_LevelObject->GetComponentsInChildren<engine::SpriteRenderer>(true);
}

// ====================================================================== input and taps

void WaterSortPuzzle::OnTubeTapped(Tube& tube) {
    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay || !gameplay->IsInGame()) return;
    if (!tube.isEnable) {
        OnFreeAddTubeClick();
        return;
    }
    // Its top ball is still flying in: nothing to lift or drop onto yet.
    if (tube.IsReceivingBall()) return;
    Ball* sel = currentBall;
    if (!sel) {
        if (tube.TopBall() && tube.isCanMoveIn) SelectBallMoveUp(tube);
        return;
    }
    if (sel->tube == &tube) {
        SelectBallReturnDown(tube);
        return;
    }
    auto game = Game();
    bool freeRule = game && game->isFreeRule;
    if (tube.CanDrop(sel, freeRule)) {
        if (tube.isCanMoveIn) SelectBallMoveToThisTube(tube);
        return;
    }
    SelectBallReturnDown(*sel->tube);
    if (tube.TopBall()) SelectBallMoveUp(tube);
}

void WaterSortPuzzle::SelectBallMoveUp(Tube& tube) {
    Ball* ball = tube.TopBall();
    tube.StopCurrentTweenMove();
    currentBall = ball;
    isCanMove = false;
    isSelectingBall = true;
    ball->ShowSpin();
    if (auto* s = Links::Sound()) s->PlayBallTap();
    engine::Ref<Ball> ballRef(ball);
    engine::Sequence lift = tube.MoveBallAboveTube(*ball, Ease::InOutQuad);
    lift.AppendCallback([this, ballRef] {
        isCanMove = true;
        OnBallBringUp();
        currentBall = ballRef.Get();
    });
    CheckShowHintCanMove();
    EventController::RaiseEvent(EventList::GamePlay::WSP_SELECT_BALL, EventParam());
}

void WaterSortPuzzle::SelectBallReturnDown(Tube& tube) {
    Ball* ball = currentBall;
    if (!ball) return;
    tube.StopCurrentTweenMove();
    isCanMove = false;
    isSelectingBall = false;
    tube.isCanMoveIn = true;
    engine::Ref<Ball> ballRef(ball);
    engine::Ref<Tube> tubeRef(&tube);
    engine::Sequence down = tube.MoveBallDownTube(*ball, Ease::InOutQuad);
    down.AppendCallback([this, ballRef, tubeRef] {
        if (ballRef) ballRef->ShowNormal();
        if (tubeRef) CheckShowCompleteConfetti(*tubeRef);
        isCanMove = true;
        OnBallPutDown(false);
        // The last move may have landed while this ball was held.
        CheckWin();
    });
    currentBall = nullptr;
    HideHintCanMove();
}

void WaterSortPuzzle::SelectBallMoveToThisTube(Tube& to) {
    Ball* selected = currentBall;
    Tube& from = *selected->tube;
    from.StopCurrentTweenMove();
    isCanMove = false;
    isSelectingBall = false;

    auto game = Game();
    int allowance = game && game->isMultipleMove ? to.FreeSlotCount() : 1;
    int count = from.CountCarried(selected, allowance);
    std::vector<Ball*> carried(from.listBall.begin(), from.listBall.begin() + count);
    moveHistory.AddMove(*selected, from, to, count);
    from.isCanMoveIn = true;
    for (Ball* b : carried) to.ReceiveBall(*b);

    engine::Sequence combined = CarryBalls(carried, from, to, true);
    engine::Ref<Tube> fromRef(&from), toRef(&to);
    std::vector<engine::Ref<Ball>> carriedRefs(carried.begin(), carried.end());
    combined.AppendCallback([this, carriedRefs, fromRef, toRef] {
        if (std::find(carriedRefs.begin(), carriedRefs.end(), currentBall) != carriedRefs.end()) currentBall = nullptr;
        if (!fromRef || !toRef) return;
        fromRef->isCanMoveIn = true;
        toRef->isCanMoveIn = true;
        CheckShowCompleteConfetti(*toRef);
        isCanMove = true;
        OnBallPutDown(false);
        OnBallChangeTube(false);
        if (toRef->IsCompleteFull()) OnTubeComplete(*toRef);
        CheckWin();
    });

    currentBall = nullptr;
    HideHintCanMove();
    EventController::RaiseEvent(EventList::GamePlay::WSP_SELECT_TUBE, EventParam());
}

engine::Sequence WaterSortPuzzle::CarryBalls(const std::vector<Ball*>& balls, Tube& from, Tube& to, bool firstIsLifted) {
    engine::Sequence combined = engine::Tweens::CreateSequence();
    combined.SetTarget(m_LevelObject.Get());
    for (size_t i = 0; i < balls.size(); ++i) {
        Ball* b = balls[i];
        engine::Ref<Ball> ref(b);
        engine::Sequence one = engine::Tweens::CreateSequence();
        if (i > 0 || !firstIsLifted) {
            // A ball that follows the held one spins at once, not only when its turn comes.
            if (firstIsLifted) b->ShowSpin();
            one.AppendCallback([ref] {
                if (ref) ref->ShowSpin();
            });
            one.Append(from.MoveBallAboveTube(*b, Ease::InOutQuad));
        }
        one.Append(to.ShowBallMoveIn(*b));
        one.AppendCallback([ref] {
            if (ref) ref->ShowNormal();
        });
        combined.Insert(static_cast<float>(i) * 0.1f, one);
    }
    return combined;
}

void WaterSortPuzzle::CheckShowCompleteConfetti(Tube& tube) {
    if (tube.IsCompleteFull()) {
        if (auto* v = Links::Vibration()) v->PlayWin();
        if (auto* c = Links::Confetti()) c->ShowAtPosition(tube.transform().position());
        bool anyHidden = std::any_of(tube.listBall.begin(), tube.listBall.end(), [](Ball* b) { return b->isShowBlind; });
        if (anyHidden)
            for (Ball* b : tube.listBall) b->ShowSpriteFromBlindMode();
    } else if (auto* v = Links::Vibration()) {
        v->PlayImpact();
    }
}

// ====================================================================== bookkeeping and win

int WaterSortPuzzle::GetCountTubeContain(int colorID) const {
    int n = 0;
    for (const Tube* t : listTube)
        n += std::any_of(t->listBall.begin(), t->listBall.end(), [colorID](const Ball* b) { return b->colorID == colorID; });
    return n;
}

void WaterSortPuzzle::SetPlayerData(const std::function<void(PlayerSecret&)>& action) {
    if (auto p = PlayerData(); p && action) action(*p);
    EventController::RaiseEvent(EventList::SAVE_DATA, EventParam());
}

void WaterSortPuzzle::OnBallBringUp() {
    if (IScreenInGame* s = Links::Screen()) {
        // The first lift of a level has nothing before it to undo.
        s->SetCanUndo(IsCanUndoLastMove(), false);
        s->SetCanShuffle(false);
    }
}

void WaterSortPuzzle::OnBallPutDown(bool isUndo) {
    if (IScreenInGame* s = Links::Screen()) {
        s->SetCanUndo(IsCanUndoLastMove(), isUndo);
        s->SetCanShuffle(IsCanShuffle());
    }
}

void WaterSortPuzzle::OnBallChangeTube(bool isUndo) {
    if (isUndo) return;
    if (GamePlayGroup* g = GamePlay())
        g->SetPlayerData([](PlayerSecret& p) {
            // A forged save may already sit at the top.
            int& countMove = p.GetLevelModePlayInfo().countMove;
            countMove = SaturatingAdd(countMove, 1);
            p.stats.totalTaps = SaturatingAdd(p.stats.totalTaps, 1);
        });
    EventRx<std::string>::SendEvent(EventList::GamePlay::NEW_BALL_MOVE, "");
}

void WaterSortPuzzle::OnTubeComplete(Tube& tube) {
    int color = tube.ColorID();
    if (std::find(m_ListColorComplete.begin(), m_ListColorComplete.end(), color) != m_ListColorComplete.end()) return;
    m_ListColorComplete.push_back(color);
    EventRx<std::string>::SendEvent(EventList::GamePlay::NEW_TUBE_COMPLETE, "");
}

void WaterSortPuzzle::CheckWin() {
    GamePlayGroup* g = GamePlay();
    if (m_LevelWon || (g && g->IsWin()) || !IsActive()) return;
    if (std::any_of(listBall.begin(), listBall.end(), [](Ball* b) { return b->IsAnimSpin(); })) return;
    if (std::all_of(listTube.begin(), listTube.end(), [](Tube* t) { return t->IsCompleteFullOrEmpty(); })) OnWinLevel();
}

void WaterSortPuzzle::OnWinLevel() {
    m_LevelWon = true;
    if (auto* s = Links::Sound()) s->PlayWin();
    isCanMove = false;
    SetPlayerData([](PlayerSecret& p) { p.wsp.minorTubeLevel = 0; });
    for (Ball* b : listBall) b->ShowSpriteFromBlindMode();
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN, EventParam());
}

// ====================================================================== hints

void WaterSortPuzzle::CheckShowHintCanMove() {
    if (!isShowHintCanMove || !currentBall) return;
    for (Tube* t : listTube) {
        if (!t->isEnable || t == currentBall->tube) continue;
        bool good = t->IsShouldShowHintMoveIn(currentBall);
        if (t->hintTrue) t->hintTrue->SetActive(good);
        if (t->hintFalse) t->hintFalse->SetActive(!good);
    }
}

void WaterSortPuzzle::HideHintCanMove() {
    for (Tube* t : listTube) {
        if (t->hintTrue) t->hintTrue->SetActive(false);
        if (t->hintFalse) t->hintFalse->SetActive(false);
    }
}

// ====================================================================== undo and boosters

bool WaterSortPuzzle::IsCanUndoLastMove() const {
    if (!moveHistory.IsCanUndoLastMove()) return false;
    return currentBall ? isSelectingBall : isCanMove;
}

void WaterSortPuzzle::UndoLastMove() {
    if (currentBall && isSelectingBall) {
        SelectBallReturnDown(*currentBall->tube);
        isSelectingBall = false;
        currentBall = nullptr;
    }
    std::optional<MoveData> move = moveHistory.UndoLastMove();
    if (!move) return;
    Tube* now = move->tubeFrom.Get();
    Tube* back = move->tubeTo.Get();
    if (!now || !back) return;
    int number = std::min<int>(move->number, static_cast<int>(now->listBall.size()));
    std::vector<Ball*> balls(now->listBall.begin(), now->listBall.begin() + number);

    now->StopCurrentTweenMove();
    isCanMove = false;
    if (IScreenInGame* s = Links::Screen()) s->SetCanUndo(false, false);
    EventRx<std::string>::SendEvent(EventList::GamePlay::UNDO_MOVE, "");

    for (Ball* b : balls) back->ReceiveBall(*b);
    engine::Sequence combined = CarryBalls(balls, *now, *back, false);
    engine::Ref<Tube> nowRef(now);
    combined.AppendCallback([this, nowRef] {
        if (nowRef) nowRef->isCanMoveIn = true;
        isCanMove = true;
        OnBallPutDown(true);
        OnBallChangeTube(true);
        CheckWin();
    });
    HideHintCanMove();
}

bool WaterSortPuzzle::IsCanAddTube() const {
    auto p = PlayerData();
    int level = p ? p->wsp.minorTubeLevel : 0;
    return level < (bonusTubeAdded ? bonusTubeAdded->MaxSize() : 4);
}

Tube* WaterSortPuzzle::GetBonusAddTube() { return GetBonusAddTube(true); }

Tube* WaterSortPuzzle::GetBonusAddTube(bool layOut) {
    if (bonusTubeAdded) return bonusTubeAdded;
    Tube* t = CreateTube(static_cast<int>(listTube.size()));
    if (!t) return nullptr;
    bonusTubeAdded = t;
    if (layOut && !m_SpawnLaysOut) SetListTubePosition();
    return t;
}

void WaterSortPuzzle::ConfigureBonusTube(Tube& t, int capacity, bool enable) {
    t.SetTubeSize(capacity);
    t.UpdateTubeSprite();
    t.SetEnable(enable);
    if (t.iconFreeAddTube) t.iconFreeAddTube->SetActive(false);
}

void WaterSortPuzzle::SetBonusAddTube(int addTubeLevel) {
    int capacity;
    bool enable;
    if (addTubeLevel > 0) {
        capacity = addTubeLevel;
        enable = true;
    } else if (auto g = Game(); g && g->isPrevewAddTube) {
        capacity = 1;
        enable = false;
    } else {
        return;
    }
    if (Tube* t = GetBonusAddTube()) ConfigureBonusTube(*t, capacity, enable);
}

void WaterSortPuzzle::RemoveBonusAddTube() {
    // Nothing to remove is nothing to build first.
    Tube* t = bonusTubeAdded;
    if (!t) return;
    t->sceneObject().SetActive(false);
    bonusTubeAdded = nullptr;
    listTube.erase(std::remove(listTube.begin(), listTube.end(), t), listTube.end());
    engine::SceneObject::Destroy(&t->sceneObject());
    if (!m_SpawnLaysOut) SetListTubePosition();
}

void WaterSortPuzzle::AddTube() {
    SetPlayerData([](PlayerSecret& p) { ++p.wsp.minorTubeLevel; });
    if (auto p = PlayerData()) SetBonusAddTube(p->wsp.minorTubeLevel);
    if (bonusTubeAdded) ShowBonusTubeGrow(*bonusTubeAdded);
}

void WaterSortPuzzle::ShowBonusTubeGrow(Tube& t) {
    if (auto* s = Links::Sound()) s->PlayAddTube();
    // The glass stands on the tube's origin, so a vertical scale grows it upward
    // from its old height (from almost nothing for a first slot); the balls,
    // which keep the lowest slots, are left where they are.
    const float before = t.size > 1 ? TemplateMetrics::TubeHeight(t.size - 1) : TemplateMetrics::TubeHeight(1) * 0.15f;
    const float start = std::clamp(before / TemplateMetrics::TubeHeight(t.size), 0.f, 1.f);
    for (engine::SpriteRenderer* r : {t.tubeRender.Get(), t.tubeFrontRender.Get()}) {
        if (!r) continue;
        engine::Transform& glass = r->transform();
        engine::Tweens::Kill(r, true);
        glass.localScale = {1, start, 1};
        engine::Tweens::Scale(glass, {1, 1, 1}, ADD_TUBE_GROW_TIME)
            .SetEase(Ease::OutBack)
            .SetId(r)
            .SetTarget(&r->sceneObject());
    }
}

void WaterSortPuzzle::SetFreeAddTube() {
    auto g = Game();
    auto p = PlayerData();
    if (!g || !p || !g->isFreeAddTubeIcon || p->wsp.minorTubeLevel > 0) return;
    Tube* t = GetBonusAddTube();
    if (!t) return;
    // No use spent yet: whatever the preview flag says, the icon sits on the
    // locked one-slot preview, never on a free full tube.
    ConfigureBonusTube(*t, 1, false);
    if (t->iconFreeAddTube) t->iconFreeAddTube->SetActive(true);
}

void WaterSortPuzzle::OnFreeAddTubeClick() {
    if (!IsCanAddTube()) return;
    auto g = Game();
    auto p = PlayerData();
    if (!g || !p || !g->isFreeAddTubeIcon || p->wsp.numberAddTube <= 0) {
        if (IScreenInGame* s = Links::Screen()) s->ShakeBtnAddTube();
        return;
    }
    AddTube();
    SetPlayerData([](PlayerSecret& pl) { --pl.wsp.numberAddTube; });
    if (IScreenInGame* s = Links::Screen()) s->SetNumberAddTube(p->wsp.numberAddTube);
}

std::vector<int> WaterSortPuzzle::GetListBallColorCanShuffle() {
    for (Tube* t : listTube) t->CheckBallMatchColor();
    std::vector<int> colors;
    for (Ball* b : listBall)
        if (b->isShuffle) colors.push_back(b->colorID);
    return colors;
}

std::vector<int> WaterSortPuzzle::ShuffleColors() const {
    std::vector<int> colors;
    for (const Ball* b : listBall)
        if (b->tube && b->tube->IsShuffleEligible(*b)) colors.push_back(b->colorID);
    return colors;
}

bool WaterSortPuzzle::IsCanShuffle() const {
    GamePlayGroup* g = GamePlay();
    // One deal at a time: a second one paid for meanwhile would have no board to land on.
    if ((g && g->IsWin()) || IsShuffling()) return false;
    return DistinctCount(ShuffleColors()) > 1;
}

bool WaterSortPuzzle::IsShuffling() const { return m_ShuffleAnalysis && m_ShuffleAnalysis->IsPending(BoardAnalysis::Shuffle); }

void WaterSortPuzzle::ShuffleUnmatchColor(std::function<void(ShuffleOutcome)> done) {
    auto answer = [&done](ShuffleOutcome outcome) {
        if (done) done(outcome);
    };
    GamePlayGroup* g = GamePlay();
    if (g && g->IsWin()) return answer(ShuffleOutcome::NothingToShuffle);
    if (IsShuffling()) {
        engine::Log::Errorf("A shuffle is already being dealt");
        return;
    }
    std::vector<int> colors = GetListBallColorCanShuffle();
    int distinct = DistinctCount(colors);
    if (distinct < 2) {
        engine::Log::Errorf("No ball to shuffle: {}", distinct);
        return answer(ShuffleOutcome::NothingToShuffle);
    }
    RandomPro rng = shuffleSeed ? RandomPro(*shuffleSeed) : RandomPro();
    BoardSnapshot snap = SnapshotBoard(*this);
    if (!snap.valid) {
        // With the any-colour rule the solver's moves are not the game's, so it
        // cannot judge a deal: any deal is shown, as before the check.
        const std::vector<int> before = colors;
        for (int i = 0; i < 50; ++i) {
            rng.Shuffle(colors);
            if (colors != before) break;
        }
        size_t next = 0;
        for (Ball* b : listBall)
            if (b->isShuffle) b->SetBallColorID(colors[next++]);
        CheckWin();
        return answer(ShuffleOutcome::Dealt);
    }
    if (!m_ShuffleAnalysis) m_ShuffleAnalysis = std::make_shared<BoardAnalysis>();
    if (IScreenInGame* s = Links::Screen()) s->SetCanShuffle(false);
    engine::Ref<WaterSortPuzzle> self(this);
    m_ShuffleAnalysis->AskShuffle(snap.position, snap.count, std::move(rng), shuffleLimits,
                                  [self, asked = snap.position, done = std::move(done)](const ShuffleResult& deal) {
                                      if (self) self->OnShuffleDealt(deal, asked, done);
                                  });
}

void WaterSortPuzzle::OnShuffleDealt(const ShuffleResult& deal, const Solver::ExactPosition& asked,
                                     const std::function<void(ShuffleOutcome)>& done) {
    const BoardSnapshot now = SnapshotBoard(*this);
    GamePlayGroup* g = GamePlay();
    const bool same = now.valid && now.position.completeSize == asked.completeSize &&
                      now.position.tubes.size() == asked.tubes.size() &&
                      std::equal(asked.tubes.begin(), asked.tubes.end(), now.position.tubes.begin(),
                                 [](const Solver::ExactTube& a, const Solver::ExactTube& b) {
                                     return a.capacity == b.capacity && a.hidden == b.hidden && a.liquids == b.liquids;
                                 });
    if (!same && !(g && g->IsWin())) {
        // A move landed while the deal was worked out: it was for another board, so deal for this one.
        return ShuffleUnmatchColor(done);
    }
    ShuffleOutcome outcome = same ? deal.outcome : ShuffleOutcome::NothingToShuffle;
    if (outcome == ShuffleOutcome::Dealt) {
        for (size_t k = 0; k < now.tubes.size(); ++k) {
            Tube* tube = now.tubes[k];
            const std::vector<int>& dealt = deal.position.tubes[k].liquids;
            for (size_t i = 0; i < tube->listBall.size() && i < dealt.size(); ++i)
                if (Ball* b = tube->listBall[i]; b && b->colorID != dealt[i]) b->SetBallColorID(dealt[i]);
        }
        CheckWin();
    }
    if (IScreenInGame* s = Links::Screen()) s->SetCanShuffle(IsCanShuffle());
    if (done) done(outcome);
}

// ====================================================================== layout and camera

namespace {
/// Tubes per row, first row first: the next row takes one more than the base while the
/// tubes left are not a multiple of it, so the first row is the longest.
std::vector<int> DealRows(int n, int rows) {
    int base = rows > 0 && n >= rows ? n / rows : 1;
    std::vector<int> rowCounts;
    for (int left = n; left > 0;) {
        int take = std::min(left, left % base != 0 ? base + 1 : base);
        rowCounts.push_back(take);
        left -= take;
    }
    return rowCounts;
}

float TubeSpacing(int firstRow) { return std::clamp(3.f - (firstRow - 3) * 0.5f, 1.8f, 3.f); }

/// The camera's orthographic size that fits a level of this size into the view.
float FitCameraSize(engine::Vector2 levelSize, float scale, engine::Vector2 viewSize, float cameraAspect) {
    float viewAspect = viewSize.y > 0 ? viewSize.x / viewSize.y : 1.f;
    float levelAspect = levelSize.y > 0 ? levelSize.x / levelSize.y : 1.f;
    float width = levelAspect >= viewAspect ? levelSize.x : levelSize.y * viewAspect * 1.01f;
    return std::clamp(width * scale * 0.525f / cameraAspect, 10.f, 30.f);
}
} // namespace

engine::Vector2 WaterSortPuzzle::FitViewSize() const {
    if (IScreenInGame* s = Links::Screen()) return s->GetGameViewSize();
    return {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
}

int WaterSortPuzzle::RowsThatFit(int tubeCount, int authored) const {
    auto g = Game();
    engine::Camera* cam = MainCamera();
    if (!g || !g->isCameraAutoFit || !cam || tubeCount <= 1) return authored;
    const engine::Vector2 view = FitViewSize();
    auto sizeFor = [&](int rows) {
        std::vector<int> dealt = DealRows(tubeCount, rows);
        float spacing = TubeSpacing(dealt.front());
        return FitCameraSize({spacing * dealt.front(), ROW_PITCH * rows}, 1.f, view, cam->aspect());
    };
    // A smaller camera shows bigger balls. Only counts the dealing keeps to are tried, so
    // every row stands where the row rule puts it.
    int best = authored;
    float bestSize = authored > 0 && static_cast<int>(DealRows(tubeCount, authored).size()) == authored
                         ? sizeFor(authored)
                         : 1e9f;
    const float authoredSize = bestSize;
    for (int rows = 1; rows <= tubeCount; ++rows) {
        if (rows == authored || static_cast<int>(DealRows(tubeCount, rows).size()) != rows) continue;
        float size = sizeFor(rows);
        if (size < bestSize) {
            best = rows;
            bestSize = size;
        }
    }
    // A few per cent are not worth a layout other than the authored one.
    return bestSize < authoredSize * 0.9f ? best : authored;
}

int WaterSortPuzzle::RowsFor(int tubeCount) const {
    int rows = 0;
    for (const auto& [minTubes, r] : numberTubeToRows)
        if (minTubes <= tubeCount) rows = r;
    return rows;
}

void WaterSortPuzzle::SetListTubePosition() {
    int n = static_cast<int>(listTube.size());
    if (n == 0) return;
    // A big level on a tall view reads better in more rows, on a wide one in fewer.
    int rows = RowsThatFit(n, RowsFor(n));
    std::vector<int> rowCounts = DealRows(n, rows);
    int first = rowCounts.front();
    float spacing = TubeSpacing(first);
    float h = 0;
    if (tubeTemplate)
        if (Tube* tpl = tubeTemplate->GetComponent<Tube>(); tpl && tpl->tubeSizeMin) h = tpl->tubeSizeMin->size.y;

    int index = 0;
    float drawnLow = 0, drawnHigh = 0;
    for (size_t r = 0; r < rowCounts.size(); ++r) {
        int d = rows - 1 - static_cast<int>(r);
        float y = ROW_PITCH * d - ROW_PITCH * rows / 2.f + ROW_PITCH / 2.f - h / 2.f;
        // A tube stands on its origin; a ball lifted from it, or the marker above it, rises higher.
        float top = y + std::max(h, TemplateMetrics::LIFT_Y + std::max(TemplateMetrics::BALL, TemplateMetrics::Art::HINT_CAN_MOVE_SIZE) / 2);
        drawnLow = r == 0 ? y : std::min(drawnLow, y);
        drawnHigh = r == 0 ? top : std::max(drawnHigh, top);
        int m = rowCounts[r];
        for (int j = 0; j < m; ++j, ++index) {
            Tube* t = listTube[index];
            t->rowID = d;
            t->transform().localPosition = {spacing / 2.f + spacing * j - spacing * m / 2.f, y, 0};
        }
    }
    m_DrawnMiddleY = (drawnLow + drawnHigh) / 2;
    SetCameraFitLevelSize({spacing * first, ROW_PITCH * rows}, 1.f);
}

void WaterSortPuzzle::SetCameraFitLevelSize(engine::Vector2 levelSize, float scale) {
    auto g = Game();
    engine::Camera* cam = MainCamera();
    if (!g || !g->isCameraAutoFit) {
        if (cam && m_AuthoredCameraSize > 0) cam->orthographicSize = m_AuthoredCameraSize;
        return;
    }
    if (!cam) return;
    cam->orthographicSize = FitCameraSize(levelSize, scale, FitViewSize(), cam->aspect());
    // The view's centre in world units depends on the camera's size: asked once it is set,
    // so the board sits in the middle of its space whatever size the last level left.
    engine::Vector2 viewCenter{0, 0};
    if (IScreenInGame* s = Links::Screen()) viewCenter = s->GetGameViewCenter();
    transform().localPosition = {0, viewCenter.y - m_DrawnMiddleY, 0};
}

} // namespace Kelvo::WSP
