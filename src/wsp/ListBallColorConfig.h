#pragma once
// A ball palette: per colour id the spin frames of its 2D look (frame 0 is
// the resting look) and its 3D material, plus the hidden-ball looks.
#include "art/BoardLook.h"
#include "core/BaseConfig.h"
#include "engine/core/Math.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::WSP {

/// The 3D look is drawn flat; a material is a tint and a shading sprite.
struct BallMaterial {
    engine::Color color = engine::Color::White();
    std::shared_ptr<engine::Sprite> sprite;
};

struct BallColor {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    engine::Color color;   ///< the palette colour itself, for effects and tests
    std::string name;
};

class ListBallColorConfig : public BaseConfig {
public:
    std::vector<BallColor> ballColors;
    std::shared_ptr<engine::Sprite> blind;
    std::vector<BallMaterial> materialColors;
    BallMaterial materialBlind;
    /// The board look its pictures are painted in.
    Art::BoardLook look = Art::BoardLook::Glass;

    /// Empty for an id outside the palette.
    const std::vector<std::shared_ptr<engine::Sprite>>& GetSprites(int colorID) const;
    const BallMaterial* GetMaterial(int colorID) const;
    int Count() const { return static_cast<int>(ballColors.size()); }
};

} // namespace Kelvo::WSP
