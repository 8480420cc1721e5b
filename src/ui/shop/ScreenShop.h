#pragma once
// The shop: backgrounds bought with gold, reached by level and opened by
// rewarded ads, or won on the win screen; the selected one is drawn behind
// both puzzles. Looks for the tubes and balls and companions for the
// companion button are had and chosen by the same rules, each kind in its own
// tab and its own part of the player record. Also the gold-for-an-ad button,
// and the upgrade of the player's stored item names when the game starts.
#include "core/Rx.h"

#include "core/LocalizationWrapper.h"
#include "ui/RewardAds.h"
#include "ui/ScreenUI.h"
#include "ui/results/ResultScreens.h"
#include "ui/shop/ShopItemScrollData.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class RectTransform;
} // namespace engine

namespace Kelvo {

class ButtonAddGold;
class EffectCoinSetup;
class ListBackgroundConfig;
class PlayerGoldUI;
class ShopScrollSnap;
class StateSwitcherUI;

class ScreenShop : public ScreenUI, public IRewardShop {
public:
    static constexpr const char* TAB_LOCATION = "LOCATION";
    static constexpr const char* TAB_COMPANION = "COMPANION";
    static constexpr const char* TAB_THEME = "THEME";
    // What a tap on a card that cannot be had says, and the question before paying gold.
    static constexpr const char* TEXT_NOT_ENOUGH_GOLD = "Not enough gold";
    static constexpr const char* TEXT_OPENS_AT_LEVEL = "Opens at level {0}";
    static constexpr const char* TEXT_BUY_QUESTION = "Buy this background\nfor {0} {1}?";
    static constexpr const char* TEXT_BUY_THEME_QUESTION = "Buy this look\nfor {0} {1}?";
    static constexpr const char* TEXT_BUY_COMPANION_QUESTION = "Buy this companion\nfor {0} {1}?";
    static constexpr const char* COIN_SPRITE = "<sprite name=coin>";

    // ---- authored
    engine::Ref<engine::RectTransform> layoutGroup;
    engine::Ref<StateSwitcherUI> tabSwitcher;
    engine::Ref<engine::Button> btnCompanion, btnLocation, btnTheme;
    engine::Ref<ButtonAddGold> btnAdsGold;
    engine::Ref<EffectCoinSetup> setupAdsGold;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<PlayerGoldUI> playerGoldUI;
    engine::Ref<ShopScrollSnap> backgroundScroll;
    /// The lists of the "THEME" and "COMPANION" tabs.
    engine::Ref<ShopScrollSnap> themeScroll, companionScroll;
    /// The "SHOP" picture again, inside the screen: the game's HUD lies between it and the world.
    engine::Ref<engine::Image> imageBackground;
    /// The backgrounds on sale, in display order.
    ShopItems backgroundItems;
    /// The looks for the tubes and balls, and the companions, in display order.
    ShopItems themeItems, companionItems;
    std::shared_ptr<ListBackgroundConfig> listBackgroundConfig;
    /// Folder of the item pictures among the resources.
    std::string iconFolder = "textures/shop";

    void Show() override;
    /// Works out again which backgrounds the player owns (also on every in-game show).
    virtual void UpdateItemBackgroundUnlock();
    /// Makes the item the selected background (nothing for none).
    virtual void SetSelectBackgroundItem(const std::shared_ptr<ShopItemScrollData>& item);
    /// Makes the item the chosen one of its kind, and puts it on (nothing for none).
    void SetSelectItem(const std::shared_ptr<ShopItemScrollData>& item);
    /// Puts the player's chosen look on the board, the chosen companion on the in-game button.
    void ApplyChosenTheme();
    void ApplyChosenCompanion();
    /// The name of the look or companion the player wears: the chosen one when owned,
    /// else the first free one.
    std::string WornName(const std::string& itemType) const;
    /// When the game scene has loaded: old stored names (and the chosen look put on the
    /// board), then the items bought before their level.
    virtual void CheckUpdateDataPlayer();
    virtual void CheckPreUnlockShopBG();
    /// Authoring: the items in the background list's order, level items 10 levels apart.
    void FixBackgroundItems();
    /// The items from a configuration file (JSON: shopItemOrder, items); false, with a log
    /// line, when it is missing or malformed.
    bool LoadItems(const std::string& path);

    /// A background by name.
    std::shared_ptr<ShopItemScrollData> FindItem(const std::string& name) const;
    std::shared_ptr<ShopItemScrollData> FindItem(const std::string& itemType, const std::string& name) const;
    /// The items of a type: backgrounds for anything but a look or a companion.
    ShopItems& ItemsOf(const std::string& itemType);
    const std::string& currentTab() const { return m_Tab; }
    /// What a click on the item does (what its view's button runs).
    void OnClickItem(const std::shared_ptr<ShopItemScrollData>& item);
    /// Set by the authoring operation.
    bool isChanged = false;

    void LocateScreen() override;
    /// The level-locked backgrounds, for the win screen's reward bar.
    std::vector<LevelRewardItem> RewardBackgroundItems() const override;
    /// A background won on the reward screen becomes the shop's selection.
    void SelectRewardBackground(const LevelRewardItem& item) override;

    void Start() override;
    /// Back from an ad closed early (which calls nothing back): the cards ask again.
    void OnApplicationPause(bool paused) override;

private:
    void Bind();
    void UpdateItemBackground();
    /// Unlocks, selects and binds the items of a kind, like the backgrounds.
    void UpdateItems(const std::string& itemType);
    void UpdateItemUnlock(const std::string& itemType);
    void RedrawItem(const ShopItemScrollData& item);
    void LoadIcons();
    void ReleaseIcons();
    void SwitchTab(const char* tab);
    std::string m_Tab;
    void OnAdsReward(const std::shared_ptr<ShopItemScrollData>& item);
    /// Shakes the card and says why it cannot be had.
    void Refuse(const ShopItemScrollData& item, const std::string& why, const LocalizeArgs& args);
    /// Shows the price in the confirmation; the answer yes buys.
    void AskToBuy(const std::shared_ptr<ShopItemScrollData>& item);
    /// Pays the price, owns the item and puts it on.
    void Buy(const std::shared_ptr<ShopItemScrollData>& item);
    bool m_Bound = false;
    Subscription m_BuySubscription;
    int m_BuyShowing = -1;
    RewardAds::Latch m_ItemAds;
    std::set<std::string> m_MissingIcons;
};

} // namespace Kelvo
