#pragma once
// The shop's card pictures for what is drawn in code rather than shipped as
// a file: a board look (two tubes with balls in it, on a backdrop of its own)
// and a companion (awake, on a soft spotlight).
#include "art/BoardLook.h"
#include "art/CompanionArt.h"
#include "engine/core/Sprite.h"

#include <memory>

namespace Kelvo::Art {

class ShopCardArt {
public:
    static constexpr int WIDTH = 258, HEIGHT = 342;
    static std::shared_ptr<engine::Texture> Theme(BoardLook look, int w = WIDTH, int h = HEIGHT);
    static std::shared_ptr<engine::Texture> CompanionCard(Companion who, int w = WIDTH, int h = HEIGHT);
};

} // namespace Kelvo::Art
