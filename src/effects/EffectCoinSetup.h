#pragma once
// One screen's coin path: where its payouts burst out and the gold counter
// the coins fly to. The screen's payouts run the scene's one coin effect
// along this path.
#include "core/ScreenBehaviour.h"

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class RectTransform;
}

namespace Kelvo {

class EffectCoinSetup : public ScreenBehaviour {
public:
    engine::Ref<engine::RectTransform> coinMoveFrom;
    engine::Ref<engine::RectTransform> coinMoveTo;
    /// How far the coins burst out around coinMoveFrom, in the coins' units; 0: the coin
    /// effect's own radius. A path that starts near the edge of a panel keeps its burst inside.
    float spawnRadius = 0;

    /// Flies the coins along this path; when the first one lands, every gold display is
    /// told the player's gold ("GamePlay.UPDATE_PLAYER_GOLD"). Returns the effect's
    /// sequence, unstarted, for the caller's next steps.
    engine::Sequence ShowAddGold(int numberAddGold);
    /// The same, calling `actionAddGold(numberAddGold)` on landing instead of the update.
    engine::Sequence ShowAddGold(int numberAddGold, std::function<void(int)> actionAddGold);

private:
    bool m_SaidNoGroup = false;
};

} // namespace Kelvo
