#pragma once
// The picture picker shared by screws and holes: one picture per length class.
// The pictures' heights are what the screws' rest positions are measured in.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/SpriteRenderer.h"

#include <memory>
#include <vector>

namespace Kelvo::SSP {

class SpriteByLength : public engine::Behaviour {
public:
    /// Index = length.
    std::vector<std::shared_ptr<engine::Sprite>> listSprite;
    int length = 0;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    /// Stores the length and shows its picture (none for a length without one).
    void SetSpriteByLength(int newLength);
    /// Height of that length's picture in world units at scale 1; 0 without one.
    float GetHeight(int forLength) const;
    float GetDelta(int lengthA, int lengthB) const { return GetHeight(lengthA) - GetHeight(lengthB); }
    std::shared_ptr<engine::Sprite> SpriteFor(int forLength) const;
};

} // namespace Kelvo::SSP
