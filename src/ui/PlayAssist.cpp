#include "ui/PlayAssist.h"

#include "core/LocalizationWrapper.h"

#include "core/EventList.h"
#include "core/EventRx.h"
#include "core/EventRxExtension.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "wsp/Ball.h"
#include "wsp/BoardAnalysis.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace Kelvo {
namespace {

using WSP::BoardAnalysis;
namespace S = WSP::Solver;

bool SamePosition(const S::ExactPosition& a, const S::ExactPosition& b) {
    if (a.completeSize != b.completeSize || a.tubes.size() != b.tubes.size()) return false;
    for (size_t i = 0; i < a.tubes.size(); ++i) {
        const S::ExactTube &x = a.tubes[i], &y = b.tubes[i];
        if (x.capacity != y.capacity || x.hidden != y.hidden || x.liquids != y.liquids) return false;
    }
    return true;
}

/// The marker a lit end of a move shows: where the ball comes from reads apart from where it goes.
engine::SceneObject* MarkerOf(WSP::Tube* t, bool source) {
    if (!t) return nullptr;
    if (source && t->hintFrom) return t->hintFrom.Get();
    return t->hintTrue.Get();
}

void SetMarker(WSP::Tube* t, bool source, bool on) {
    if (!t) return;
    if (engine::SceneObject* marker = MarkerOf(t, source)) marker->SetActive(on);
    if (t->hintFalse && on) t->hintFalse->SetActive(false);
}

} // namespace

PlayAssist::PlayAssist() : m_Analysis(std::make_unique<BoardAnalysis>()) {}
PlayAssist::~PlayAssist() = default;

WSP::WaterSortPuzzle* PlayAssist::Board() const { return Pool::Get<WSP::WaterSortPuzzle>(); }

bool PlayAssist::IsBallSort() const {
    WSP::WaterSortPuzzle* board = Board();
    return board && board->IsActive();
}

void PlayAssist::Start() {
    engine::Ref<PlayAssist> self(this);
    SetEvent(btnHint.Get(), [self] {
        if (self) self->OnHintClick();
    });
    if (m_MoveSubscription.IsDisposed())
        m_MoveSubscription = EventRxExtension::AddTo(
            EventRxExtension::Subscribe(EventRx<std::string>::GetEvent(EventList::GamePlay::NEW_BALL_MOVE),
                                        [self](const std::string&) {
                                            if (self) self->OnMoveMade();
                                        }),
            &sceneObject());
    if (m_UndoSubscription.IsDisposed())
        m_UndoSubscription = EventRxExtension::AddTo(
            EventRxExtension::Subscribe(EventRx<std::string>::GetEvent(EventList::GamePlay::UNDO_MOVE),
                                        [self](const std::string&) {
                                            if (self) self->OnUndo();
                                        }),
            &sceneObject());
}

void PlayAssist::OnLevelShown() {
    if (!IsBallSort()) {
        // A screw-sort level in between: the ball board it swapped from is kept, and so is what is known of it.
        SetActive(textPar ? &textPar->sceneObject() : nullptr, false);
        SetActive(btnHint ? &btnHint->sceneObject() : nullptr, false);
        ClearHint();
        StopPulse();
        return;
    }
    WSP::WaterSortPuzzle* board = Board();
    if (m_LevelObject && m_LevelObject.Get() == board->m_LevelObject.Get()) {
        SetActive(textPar ? &textPar->sceneObject() : nullptr, true);
        SetActive(btnHint ? &btnHint->sceneObject() : nullptr, true);
        RefreshPar();
        return;
    }
    m_LevelObject = board->m_LevelObject;
    m_Analysis->ForgetAll();
    m_Moves = 0;
    m_Taps = 0;
    m_Par.reset();
    ClearHint();
    StopPulse();
    m_DeadEndShown = false;
    m_DeadBoard.reset();
    // With the any-colour rule on the solver's answers would be wrong: no help then.
    WSP::BoardSnapshot snap = WSP::SnapshotBoard(*board);
    SetActive(textPar ? &textPar->sceneObject() : nullptr, snap.valid);
    SetActive(btnHint ? &btnHint->sceneObject() : nullptr, snap.valid);
    if (btnHint) btnHint->SetInteractable(true);
    RefreshPar();
    if (!snap.valid) {
        m_LevelObject = {};
        return;
    }
    // Par is the board as the level starts: after a restart, with the bonus
    // tube the player had already grown (it is kept until the level is won).
    engine::Ref<PlayAssist> self(this);
    m_Analysis->AskExact(BoardAnalysis::Par, snap.position, snap.count, {40'000'000, size_t{256} << 20, solveSeconds * 4},
                         [self](const S::ExactResult& r) {
                             if (!self) return;
                             if (r.outcome == S::ExactOutcome::Solved) self->m_Par = r.count;
                             self->RefreshPar();
                         });
}

bool PlayAssist::IsThinking() const {
    return m_Analysis->IsPending(BoardAnalysis::Par) || m_Analysis->IsPending(BoardAnalysis::Hint) ||
           m_Analysis->IsPending(BoardAnalysis::DeadEnd);
}

std::string PlayAssist::ParCaption() const {
    if (m_Par) return fmt::format("{} / par {}", m_Moves, *m_Par);
    return fmt::format("Moves {}", m_Moves);
}

void PlayAssist::RefreshPar() {
    if (m_Par)
        LocalizationWrapper::Translation(textPar.Get(), "{moves} / par {par}",
                                         {{"moves", std::to_string(m_Moves)}, {"par", std::to_string(*m_Par)}});
    else LocalizationWrapper::Translation(textPar.Get(), "Moves {moves}", {{"moves", std::to_string(m_Moves)}});
}

void PlayAssist::OnMoveMade() {
    if (!IsBallSort()) return;
    ++m_Moves;
    m_Taps = SaturatingAdd(m_Taps, 1);
    RefreshPar();
    ClearHint();
    // Every move is a new board: a lost one is told again.
    m_DeadEndShown = false;
    m_DeadBoard.reset();
    StopPulse();
    CheckDeadEnd();
}

void PlayAssist::OnUndo() {
    if (!IsBallSort()) return;
    // The move taken back is off the count.
    if (m_Moves > 0) --m_Moves;
    RefreshPar();
    ClearHint();
    StopPulse();
    m_DeadEndShown = false;
    m_DeadBoard.reset();
    m_Analysis->Forget(BoardAnalysis::Hint);
    if (btnHint) btnHint->SetInteractable(true);
    // The undo moves the balls in the board's model right after this event:
    // the board is read once that is done.
    engine::Ref<PlayAssist> self(this);
    engine::Dispatcher::Post([self] {
        if (self) self->CheckDeadEnd();
    });
}

void PlayAssist::CheckDeadEnd() {
    WSP::WaterSortPuzzle* board = Board();
    GamePlayGroup* gameplay = GamePlay();
    if (!board || !board->IsActive() || (gameplay && gameplay->IsWin())) return;
    WSP::BoardSnapshot snap = WSP::SnapshotBoard(*board);
    if (!snap.valid || S::IsWon(snap.position)) return;
    engine::Ref<PlayAssist> self(this);
    // The true colours of hidden balls count: the notice is about the board
    // itself, and only a proof fires it.
    m_Analysis->AskExact(BoardAnalysis::DeadEnd, snap.position, snap.count, {20'000'000, size_t{192} << 20, solveSeconds},
                         [self, asked = snap.position](const S::ExactResult& r) {
                             if (!self || r.outcome != S::ExactOutcome::NoWin) return;
                             WSP::WaterSortPuzzle* b = self->Board();
                             GamePlayGroup* g = self->GamePlay();
                             if (!b || !b->IsActive() || (g && g->IsWin())) return;
                             if (!SamePosition(WSP::SnapshotBoard(*b).position, asked)) return;
                             self->ShowDeadEnd();
                         });
}

void PlayAssist::ShowDeadEnd() {
    if (m_DeadEndShown) return;
    m_DeadEndShown = true;
    if (WSP::WaterSortPuzzle* board = Board(); board && board->IsActive())
        m_DeadBoard = std::make_unique<WSP::BoardSnapshot>(WSP::SnapshotBoard(*board));
    if (auto* services = Services()) services->PushEvent(EVENT_DEAD_END, static_cast<float>(m_Level));
    if (ToastGroup* toasts = Pool::Get<ToastGroup>())
        if (ToastNotify* notify = toasts->Notify()) notify->SetContent(TEXT_DEAD_END).Show();
    engine::Tweens::Kill(TWEEN_PULSE, true);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    for (auto& target : pulseTargets) {
        if (!target) continue;
        target->transform().localScale = {1, 1, 1};
        engine::Sequence one = engine::Tweens::CreateSequence();
        for (int i = 0; i < 3; ++i) {
            one.Append(engine::Tweens::PunchScale(target->transform(), {0.18f, 0.18f, 0}, 0.6f, 6, 1.f));
            one.AppendInterval(0.4f);
        }
        seq.Join(one);
    }
    seq.SetId(TWEEN_PULSE).SetUpdate(true).SetTarget(&sceneObject());
}

void PlayAssist::StopPulse() {
    engine::Tweens::Kill(TWEEN_PULSE, false);
    for (auto& target : pulseTargets)
        if (target) target->transform().localScale = {1, 1, 1};
}

void PlayAssist::OnHintClick() {
    WSP::WaterSortPuzzle* board = Board();
    GamePlayGroup* gameplay = GamePlay();
    if (!board || !board->IsActive() || !gameplay || !gameplay->IsInGame()) return;
    if (m_Analysis->IsPending(BoardAnalysis::Hint)) return;
    WSP::BoardSnapshot snap = WSP::SnapshotBoard(*board);
    if (!snap.valid) return;
    if (auto* services = Services()) services->PushEvent(EVENT_HINT_USED, static_cast<float>(m_Level));
    if (gameplay) gameplay->SetPlayerData([](PlayerSecret& p) { p.stats.hintsUsed = SaturatingAdd(p.stats.hintsUsed, 1); });
    ClearHint();
    if (btnHint) btnHint->SetInteractable(false);
    std::vector<engine::Ref<WSP::Tube>> tubes(snap.tubes.begin(), snap.tubes.end());
    S::HintLimits limits;
    limits.budget.maxSeconds = solveSeconds;
    engine::Ref<PlayAssist> self(this);
    m_Analysis->AskHint(snap.position, snap.count, limits, [self, tubes, asked = snap.position](const S::HintResult& r) {
        if (!self) return;
        if (self->btnHint) self->btnHint->SetInteractable(true);
        WSP::WaterSortPuzzle* b = self->Board();
        if (!b || !b->IsActive() || !SamePosition(WSP::SnapshotBoard(*b).position, asked)) return;
        switch (r.outcome) {
        case S::HintOutcome::Move: {
            const auto from = static_cast<size_t>(r.move.fromTube), to = static_cast<size_t>(r.move.toTube);
            if (from < tubes.size() && to < tubes.size()) self->LightHint(tubes[from].Get(), tubes[to].Get());
            break;
        }
        case S::HintOutcome::NoWin:
            self->ShowDeadEnd();
            break;
        case S::HintOutcome::Won:
            break;
        case S::HintOutcome::Unknown:
            if (ToastGroup* toasts = Pool::Get<ToastGroup>())
                if (ToastNotify* notify = toasts->Notify()) notify->SetContent(TEXT_NO_HINT).Show();
            break;
        }
    });
}

void PlayAssist::LightHint(WSP::Tube* from, WSP::Tube* to) {
    ClearHint();
    if (!from || !to) return;
    SetMarker(from, true, true);
    SetMarker(to, false, true);
    m_Lit = {engine::Ref<WSP::Tube>(from), engine::Ref<WSP::Tube>(to)};
    if (engine::SceneObject* source = MarkerOf(from, true)) {
        engine::Transform& marker = source->transform();
        m_SourceMarkerAt = marker.localPosition;
        engine::Sequence bob = engine::Tweens::CreateSequence();
        bob.Append(engine::Tweens::PunchPosition(marker, {0, 0.35f, 0}, 0.8f, 2, 0.5f));
        bob.AppendInterval(0.3f);
        bob.SetLoops(-1).SetId(TWEEN_HINT_SOURCE).SetTarget(&sceneObject());
    }
    WSP::WaterSortPuzzle* board = Board();
    m_LitSelection = board ? board->currentBall : nullptr;
    m_LitHistory = board ? board->moveHistory.listMove.size() : 0;
    m_LitBoard = board ? std::make_unique<WSP::BoardSnapshot>(WSP::SnapshotBoard(*board)) : nullptr;
}

std::vector<WSP::Tube*> PlayAssist::litTubes() const {
    std::vector<WSP::Tube*> out;
    for (const auto& t : m_Lit)
        if (t) out.push_back(t.Get());
    return out;
}

void PlayAssist::ClearHint() {
    engine::Tweens::Kill(TWEEN_HINT_SOURCE, false);
    if (!m_Lit.empty())
        if (engine::SceneObject* source = MarkerOf(m_Lit.front().Get(), true))
            source->transform().localPosition = m_SourceMarkerAt;
    for (size_t i = 0; i < m_Lit.size(); ++i) SetMarker(m_Lit[i].Get(), i == 0, false);
    m_Lit.clear();
    m_LitSelection = nullptr;
    m_LitBoard.reset();
}

void PlayAssist::Update() {
    if (m_Lit.empty() && !m_DeadBoard) return;
    WSP::WaterSortPuzzle* board = Board();
    if (!board || !board->IsActive()) return;
    // The next tap that does anything lifts, drops or returns a ball: either
    // the selection or the history changes, and the hint has served.
    if (!m_Lit.empty() && (board->currentBall != m_LitSelection || board->moveHistory.listMove.size() != m_LitHistory ||
                           !m_LitBoard || !SamePosition(WSP::SnapshotBoard(*board).position, m_LitBoard->position)))
        ClearHint();
    // A booster changed the lost board: ask again about the new one.
    if (m_DeadBoard && !SamePosition(WSP::SnapshotBoard(*board).position, m_DeadBoard->position)) {
        m_DeadBoard.reset();
        m_DeadEndShown = false;
        StopPulse();
        CheckDeadEnd();
    }
}

void PlayAssist::OnDestroy() {
    m_Analysis->ForgetAll();
    // Markers are the board's: none stays lit for a help that is gone.
    ClearHint();
    m_MoveSubscription.Dispose();
    m_UndoSubscription.Dispose();
    engine::Tweens::Kill(TWEEN_PULSE, false);
    engine::Tweens::Kill(TWEEN_HINT_SOURCE, false);
}

} // namespace Kelvo
