#include "ssp/Screw.h"

#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ssp/SpriteByLength.h"
#include "ssp/SspLinks.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "game/GamePlayGroup.h"

#include "engine/core/BoxCollider2D.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelvo::SSP {

namespace {
using engine::Ease;
using engine::Vector3;

void AddMoving(int delta) {
    if (GamePlayGroup* g = Pool::Get<GamePlayGroup>()) g->countMoving += delta;
}
} // namespace

bool Screw::IsFitHole() const { return hole && hole->length == length; }

float Screw::OffsetX(int forLength) const {
    return forLength >= 0 && forLength < static_cast<int>(offsetX.size()) ? offsetX[forLength] : 0.f;
}
float Screw::OffsetY(int forLength) const {
    return forLength >= 0 && forLength < static_cast<int>(offsetY.size()) ? offsetY[forLength] : 0.f;
}

void Screw::SetLength(int newLength) {
    length = newLength;
    if (spriteByLength) spriteByLength->SetSpriteByLength(newLength);
    if (outline) {
        outline->sprite = newLength >= 0 && newLength < static_cast<int>(listOutlineSprite.size())
                              ? listOutlineSprite[newLength]
                              : (spriteByLength ? spriteByLength->SpriteFor(newLength) : nullptr);
        outline->sceneObject().SetActive(false);
    }
    // The tap area covers what is drawn of the picture, which hangs from the screw's origin.
    if (boxCollider2D && spriteByLength) {
        float drawn = std::max(0.f, spriteByLength->GetHeight(newLength) - pictureTopMargin);
        boxCollider2D->offset = {0, -pictureTopMargin - drawn / 2};
        boxCollider2D->size = {boxCollider2D->size.x, drawn};
    }
}

void Screw::SetOutline(bool isActive, bool isComplete) {
    m_OutlineMaterial = isComplete ? outlineGreen : outlineYellow;
    if (!outline) return;
    if (m_OutlineMaterial) outline->color = m_OutlineMaterial->color;
    outline->sceneObject().SetActive(isActive);
}

bool Screw::IsOutlineShown() const { return outline && outline->sceneObject().activeSelf(); }

Vector3 Screw::RestPosition(const ScrewHole& target) const {
    float delta = spriteByLength ? spriteByLength->GetDelta(length, target.length) : 0.f;
    return target.transform().position() + Vector3{OffsetX(length), std::max(0.f, delta) + OffsetY(length), 0};
}

Vector3 Screw::EntryPosition(const ScrewHole& target) const {
    float height = spriteByLength ? spriteByLength->GetHeight(length) : 0.f;
    return RestPosition(target) + Vector3{0, height, 0};
}

Vector3 Screw::LiftedPosition(const ScrewHole& target) const {
    return RestPosition(target) + Vector3{0, OffsetY(length), 0};
}

void Screw::SetStartPosToHole(ScrewHole& target) {
    hole = &target;
    transform().SetPosition(RestPosition(target));
    target.SetActiveClick(false);
    isInHole = true;
}

std::string Screw::MoveId() const { return fmt::format("Screw_{}", GetInstanceID()); }

void Screw::KillTweens() { engine::Tweens::Kill(MoveId(), false); }

engine::Sequence Screw::SetPosToHole(ScrewHole& target) {
    engine::Ref<Screw> self(this);
    engine::Ref<ScrewHole> targetRef(&target);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetId(MoveId()).SetTarget(&sceneObject());
    seq.AppendCallback([] { AddMoving(1); });
    if (hole.Get() != &target)
        seq.Append(engine::Tweens::Move(transform(), EntryPosition(target), MOVE_SECONDS).SetEase(Ease::InOutQuad));
    hole = &target;
    seq.Append(engine::Tweens::Move(transform(), RestPosition(target), MOVE_SECONDS).SetEase(Ease::InOutQuad));
    seq.AppendCallback([self, targetRef] {
        if (targetRef) targetRef->SetActiveClick(false);
        if (self) self->isInHole = true;
        AddMoving(-1);
    });
    return seq;
}

engine::Sequence Screw::SetPosAboveHole(ScrewHole& target) {
    engine::Ref<Screw> self(this);
    engine::Ref<ScrewHole> targetRef(&target);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetId(MoveId()).SetTarget(&sceneObject());
    seq.AppendCallback([] { AddMoving(1); });
    seq.Append(engine::Tweens::Move(transform(), LiftedPosition(target), MOVE_SECONDS).SetEase(Ease::InOutQuad));
    seq.AppendCallback([self, targetRef] {
        if (targetRef) targetRef->SetActiveClick(true);
        if (self) self->isInHole = false;
        AddMoving(-1);
    });
    return seq;
}

void Screw::CheckShowCompleteConfetti() {
    if (!IsFitHole()) {
        if (auto* v = Links::Vibration()) v->PlayImpact();
        return;
    }
    SetOutline(true, true);
    if (auto* v = Links::Vibration()) v->PlayWin();
    if (auto* c = Links::Confetti()) c->ShowAtPosition(hole->transform().position());
}

void Screw::HandleOnClick() {
    ScrewSortPuzzle* puzzle = board.Get();
    GamePlayGroup* gameplay = GamePlay();
    if (!puzzle || !gameplay || !gameplay->IsInGame()) return;
    if (!puzzle->isCanMove || !isCanMove || IsFitHole() || !hole) return;
    engine::Ref<Screw> self(this);
    engine::Ref<ScrewSortPuzzle> puzzleRef(puzzle);
    if (isInHole) {
        if (auto* s = Links::Sound()) s->PlaySoundScrew();
        puzzle->isCanMove = false;
        // One animation: the screw lifted before goes back while this one comes up.
        engine::Sequence both = engine::Tweens::CreateSequence();
        both.SetId(puzzle->MoveId());
        if (puzzle->LevelObject()) both.SetTarget(puzzle->LevelObject());
        if (Screw* previous = puzzle->currentScrew.Get(); previous && previous->hole) {
            previous->SetOutline(false, false);
            both.Join(previous->SetPosToHole(*previous->hole));
        }
        both.Join(SetPosAboveHole(*hole));
        both.AppendCallback([self, puzzleRef] {
            if (!puzzleRef) return;
            puzzleRef->currentScrew = self.Get();
            puzzleRef->isCanMove = true;
        });
        SetOutline(true, false);
        EventController::RaiseEvent(EventList::GamePlay::SSP_SELECT_SCREW, EventParam());
    } else if (puzzle->currentScrew.Get() == this) {
        if (auto* s = Links::Sound()) s->PlaySoundScrew();
        puzzle->isCanMove = false;
        SetPosToHole(*hole).AppendCallback([self, puzzleRef] {
            if (!self || !puzzleRef) return;
            puzzleRef->currentScrew = nullptr;
            puzzleRef->isCanMove = true;
            self->SetOutline(false, false);
            self->CheckShowCompleteConfetti();
        });
    }
}

} // namespace Kelvo::SSP
