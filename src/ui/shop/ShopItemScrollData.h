#pragma once
// One item of the shop: a background for sale (or, on the reward screens, a
// gold or feature reward), with its unlock conditions and the view showing it.
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace Kelvo {

class ShopItemScroll;

struct ShopItemScrollData {
    static constexpr const char* BACKGROUND = "BACKGROUND";
    static constexpr const char* GOLD = "GOLD";
    /// The shop's other tabs: looks for the tubes and balls, companions for the companion button.
    static constexpr const char* THEME = "THEME";
    static constexpr const char* COMPANION = "COMPANION";

    std::string name;                      ///< item id, also the background's name
    std::string itemType = BACKGROUND;
    bool isSelect = false;
    bool isLock = true;                    ///< authored lock, updated as the player unlocks it
    bool authoredLock = true;              ///< the lock as authored, for the rules that ask for it
    std::shared_ptr<engine::Texture> icon; ///< loaded from iconName on first show
    std::function<void()> onClick;         ///< set by the shop
    int levelUnlock = 0;                   ///< normal level that opens the item; 0: none
    int goldUnlock = 0;                    ///< price in gold; 0: not for sale
    int adsUnlock = 0;                     ///< rewarded ads needed; 0: none
    engine::Ref<ShopItemScroll> view;      ///< the view showing the item, if any
    std::string iconName;                  ///< the picture among the resources

    bool IsLevelUnlock(int playerLevel) const { return levelUnlock > 0 && playerLevel >= levelUnlock; }
    bool IsLevelLock(int playerLevel) const { return levelUnlock > 0 && playerLevel < levelUnlock; }
};

using ShopItems = std::vector<std::shared_ptr<ShopItemScrollData>>;

} // namespace Kelvo
