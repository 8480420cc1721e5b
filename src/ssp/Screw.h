#pragma once
// One screw of the screw-sort board: the tap rules (lift, put back, swap the
// lifted screw for this one), its positions relative to a hole and the 0.2 s
// animations between them, the outline and the completion feedback.
//
// A screw is Resting (isInHole), Lifted (the board's currentScrew) or Fixed
// (resting in a hole of its own length; taps are ignored for good).
#include "core/_BaseBehaviour.h"

#include "engine/core/SpriteRenderer.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/tween/Tweens.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::SSP {

class ScrewHole;
class ScrewSortPuzzle;
class SpriteByLength;

/// How the outline round a screw is drawn.
struct OutlineMaterial {
    std::string name;
    engine::Color color;
};

class Screw : public _BaseBehaviour {
public:
    static constexpr float MOVE_SECONDS = 0.2f;

    /// Length class 0 to 4.
    int length = 0;
    /// The hole the screw belongs to (rests in, or is lifted above).
    engine::Ref<ScrewHole> hole;
    bool isInHole = false;
    bool isCanMove = true;

    // ---- authored parts of the template ----
    engine::Ref<SpriteByLength> spriteByLength;
    engine::Ref<engine::SpriteRenderer> outline;
    /// The outline's picture for each length: the screw's silhouette, grown.
    std::vector<std::shared_ptr<engine::Sprite>> listOutlineSprite;
    /// Per-length placement offsets, index = length.
    std::vector<float> offsetX, offsetY;
    std::shared_ptr<const OutlineMaterial> outlineGreen, outlineYellow;
    /// Tap area of the screw itself, fitted to its picture by SetLength below
    /// the picture's clear top.
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    float pictureTopMargin = 0;

    /// The board that built this screw.
    engine::Ref<ScrewSortPuzzle> board;

    bool IsFitHole() const;
    /// Stores the length, shows its picture, gives the outline that picture, hides the outline.
    void SetLength(int newLength);
    /// Outline in the fitted colour when isComplete, else in the lifted colour.
    void SetOutline(bool isActive, bool isComplete);
    bool IsOutlineShown() const;
    const OutlineMaterial* outlineMaterial() const { return m_OutlineMaterial.get(); }
    /// Into the hole at once, resting.
    void SetStartPosToHole(ScrewHole& target);
    /// Into the hole (through its entry point when it is another hole); the hole becomes the screw's at once.
    engine::Sequence SetPosToHole(ScrewHole& target);
    /// Up to the lifted position above the hole; the hole's tap area opens.
    engine::Sequence SetPosAboveHole(ScrewHole& target);
    void CheckShowCompleteConfetti();

    engine::Vector3 RestPosition(const ScrewHole& target) const;
    engine::Vector3 EntryPosition(const ScrewHole& target) const;
    engine::Vector3 LiftedPosition(const ScrewHole& target) const;

    /// The id of this screw's animations, so a cleared level can stop them.
    std::string MoveId() const;
    /// Stops this screw's animations where they are; nothing of them runs any more.
    void KillTweens();

    /// A tap on this screw, from the engine's tap routing.
    void HandleOnClick();
    void OnPointerDown() override { HandleOnClick(); }
    void OnDestroy() override { KillTweens(); }

private:
    float OffsetX(int forLength) const;
    float OffsetY(int forLength) const;
    std::shared_ptr<const OutlineMaterial> m_OutlineMaterial;
};

} // namespace Kelvo::SSP
