#pragma once
// A gold display: the player's gold, refreshed whenever a payout lands.
#include "core/ScreenBehaviour.h"

namespace engine {
class Text;
}

namespace Kelvo {

class PlayerGoldUI : public ScreenBehaviour {
public:
    engine::Ref<engine::Text> textGold;

    /// Shows the player record's gold.
    void UpdateTextGold();

    /// Listens to "GamePlay.UPDATE_PLAYER_GOLD" for as long as the object lives.
    void Start() override;
    /// A display that comes back into view may have missed a change while it was away.
    void OnEnable() override;
};

} // namespace Kelvo
