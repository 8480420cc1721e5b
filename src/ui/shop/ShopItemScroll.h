#pragma once
// The view of one shop item: its picture and, by state, the selected frame,
// the price in gold, the level it opens at, the ads still to watch, or an
// empty locked slot.
#include "core/ScreenBehaviour.h"
#include "ui/shop/ShopItemScrollData.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace Kelvo {

class StateSwitcherUI;
class ProgressBarUI;

class ShopItemScroll : public ScreenBehaviour {
public:
    // ---- authored
    engine::Ref<StateSwitcherUI> stateSwitcher;
    std::string textGoldSprite = "<sprite name=coin>";
    engine::Ref<engine::Text> textPriceGold;
    std::string textAdsSprite = "\xE2\x96\xB6";
    engine::Ref<engine::Text> textPriceAds;
    engine::Ref<engine::Text> textLevelUnlock;
    engine::Ref<engine::Image> imageItem;
    /// Width over height of the picture's frame: the icon is cut to it around its middle (0: stretched).
    float imageAspect = 0;
    engine::Ref<engine::Button> button;
    /// How many of the ads are watched (ADS-LOCK only).
    engine::Ref<ProgressBarUI> adsProgress;

    /// Shows the item in the state its data and the player's record give, bound to its click.
    void ShowItemData(ShopItemScrollData& data);
    /// An empty slot: the locked look, no picture, nothing to click.
    void ShowEmpty();
    const std::string& state() const { return m_State; }
    /// The card shakes: a tap it cannot take.
    void Shake();

private:
    void SwitchState(const std::string& state);
    std::string m_State;
};

} // namespace Kelvo
