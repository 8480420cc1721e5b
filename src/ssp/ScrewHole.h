#pragma once
// One hole of the screw-sort board: its depth class, its tap area (enabled only
// while no screw rests in it) and the tutorial hand pointing at it.
#include "core/_BaseBehaviour.h"

#include "engine/core/BoxCollider2D.h"

namespace Kelvo::SSP {

class ScrewSortPuzzle;
class SpriteByLength;

class ScrewHole : public _BaseBehaviour {
public:
    /// Depth class 0 to 4.
    int length = 0;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    /// The hole accepts taps (cleared by the tutorial).
    bool isCanMove = true;

    // ---- authored parts of the template ----
    engine::Ref<SpriteByLength> spriteByLength;
    /// Width of the tap area and how far it reaches above the surface.
    float tapWidth = 1.6f;
    float tapAbove = 2.5f;

    /// The board that built this hole.
    engine::Ref<ScrewSortPuzzle> board;

    /// Stores the length, shows its picture and fits the tap area to it.
    void SetLength(int newLength);
    void SetActiveClick(bool isActive);
    bool IsActiveClick() const;
    /// Shows the gameplay group's hand moving up and down under this hole.
    void ShowTutorialHand();
    /// A tap on this hole, from the engine's tap routing.
    void HandleOnClick();
    void OnPointerDown() override { HandleOnClick(); }
};

} // namespace Kelvo::SSP
