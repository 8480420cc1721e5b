/*
 * Looks up a picture by length class; showing it and measuring it both go through SpriteFor, so a
 * length out of range gives no picture and height 0.
 */
#include "ssp/SpriteByLength.h"

namespace Kelvo::SSP {

std::shared_ptr<engine::Sprite> SpriteByLength::SpriteFor(int forLength) const {
    if (forLength < 0 || forLength >= static_cast<int>(listSprite.size())) return nullptr;
    return listSprite[forLength];
}

void SpriteByLength::SetSpriteByLength(int newLength) {
    length = newLength;
    if (spriteRenderer) spriteRenderer->sprite = SpriteFor(newLength);
}

float SpriteByLength::GetHeight(int forLength) const {
    auto sprite = SpriteFor(forLength);
    return sprite ? sprite->worldSize().y : 0.f;
}

} // namespace Kelvo::SSP
