/*
 * Fits a hole's tap area to its depth and turns a tap into a move of the board's current screw. A
 * tap locks the board through isCanMove and sends the screw here; the move's end callback unlocks
 * the board, reports the change and checks for the win.
 */
#include "ssp/ScrewHole.h"

#include "ssp/Screw.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ssp/SpriteByLength.h"
#include "ssp/SspLinks.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "game/GamePlayGroup.h"

#include "engine/tween/Tweens.h"

namespace Kelvo::SSP {

void ScrewHole::SetLength(int newLength) {
    length = newLength;
    float depth = 0;
    if (spriteByLength) {
        spriteByLength->SetSpriteByLength(newLength);
        depth = spriteByLength->GetHeight(newLength);
    }
    // The area a player taps: the well and the room above it where a screw goes in.
    if (boxCollider2D) {
        // The box runs from the well's bottom at -depth up to tapAbove: depth 3 and tapAbove 2.5
        // give centre -0.25 and height 5.5, so -3 to 2.5.
        boxCollider2D->offset = {0, (tapAbove - depth) / 2};
        boxCollider2D->size = {tapWidth, tapAbove + depth};
    }
}

void ScrewHole::SetActiveClick(bool isActive) {
    if (boxCollider2D) boxCollider2D->SetEnabled(isActive);
}

bool ScrewHole::IsActiveClick() const { return boxCollider2D && boxCollider2D->enabled(); }

void ScrewHole::ShowTutorialHand() {
    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay || !gameplay->tutorialHand) return;
    engine::SceneObject* hand = gameplay->tutorialHand.Get();
    hand->SetActive(true);
    // An earlier hand loop ends first, or two would pull on one transform.
    engine::Tweens::Kill(hand, false);
    float depth = spriteByLength ? spriteByLength->GetHeight(length) : 0.f;
    engine::Vector3 under = transform().position() + engine::Vector3{0, -depth, 0};
    hand->transform().SetPosition(under + engine::Vector3{0, -1, 0});
    engine::Tweens::Move(hand->transform(), under, 1.f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void ScrewHole::HandleOnClick() {
    ScrewSortPuzzle* puzzle = board.Get();
    GamePlayGroup* gameplay = GamePlay();
    if (!puzzle || !gameplay || !gameplay->IsInGame()) return;
    if (!puzzle->isCanMove || !isCanMove || !puzzle->currentScrew) return;
    Screw* screw = puzzle->currentScrew.Get();
    // Compared before the move starts, so a screw put back in its own hole does not count as a
    // move.
    bool changed = screw->hole.Get() != this;
    puzzle->isCanMove = false;
    if (auto* s = Links::Sound()) s->PlaySoundScrew();
    engine::Ref<Screw> screwRef(screw);
    engine::Ref<ScrewSortPuzzle> puzzleRef(puzzle);
    screw->SetPosToHole(*this).AppendCallback([screwRef, puzzleRef, changed] {
        // Either object may be destroyed before the move ends, which its Ref then shows.
        if (!screwRef || !puzzleRef) return;
        screwRef->SetOutline(false, false);
        screwRef->CheckShowCompleteConfetti();
        if (changed) puzzleRef->OnScrewChangeHole(*screwRef);
        puzzleRef->currentScrew = nullptr;
        puzzleRef->isCanMove = true;
        // Must follow the unlock above, since a win locks the board again.
        puzzleRef->CheckWin();
    });
    EventController::RaiseEvent(EventList::GamePlay::SSP_SELECT_HOLE, EventParam());
}

} // namespace Kelvo::SSP
