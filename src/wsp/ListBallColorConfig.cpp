#include "wsp/ListBallColorConfig.h"

namespace Kelvo::WSP {

const std::vector<std::shared_ptr<engine::Sprite>>& ListBallColorConfig::GetSprites(int colorID) const {
    static const std::vector<std::shared_ptr<engine::Sprite>> none;
    if (colorID < 0 || colorID >= Count()) return none;
    return ballColors[colorID].sprites;
}

const BallMaterial* ListBallColorConfig::GetMaterial(int colorID) const {
    if (colorID < 0 || colorID >= static_cast<int>(materialColors.size())) return nullptr;
    return &materialColors[colorID];
}

} // namespace Kelvo::WSP
