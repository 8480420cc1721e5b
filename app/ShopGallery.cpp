#include "ShopGallery.h"

#include "core/Pool.h"
#include "data/LocalClock.h"
#include "data/PlayerSecret.h"
#include "ui/Screens.h"
#include "ui/UIGroup.h"
#include "ui/shop/ScreenShop.h"
#include "ui/shop/ShopRules.h"
#include "ui/ScreenInGame.h"
#include "ui/ScreenConfirm.h"

#include "engine/app/App.h"
#include "engine/ui/Button.h"

#include <cstdio>

namespace kelvo::cli {

int SaveShopStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                   const std::function<void(const std::string&)>& save) {
    using namespace Kelvo;
    ScreenShop* shop = ui.ScreenShop();
    auto player = Pool::Get<PlayerSecret>();
    if (!shop || !player || shop->backgroundItems.size() < 8) {
        std::fputs("kelvo: the game scene has no shop with its eight backgrounds\n", stderr);
        return 1;
    }
    const PlayerSecret kept = *player;
    auto open = [&](const std::function<void(PlayerSecret&)>& change) {
        player->gold = 450;
        player->CheatSetLevel(12);
        player->shopBG = {};
        player->shopTheme = {};
        player->shopCompanion = {};
        player->shopBG.unlock = {"1", "4"};
        player->shopBG.ads = {"3"};
        player->cooldownTime.shopAdsGold = 0;
        change(*player);
        showInGame();
        ui.ShowScreen(shop);
        app.RunSeconds(1.0);
    };
    // Taps on cards that cannot be had say why, while the card shakes; gold asks first.
    auto tapCardOf = [&](const std::string& type, const char* name, int gold) {
        open([gold](PlayerSecret& p) { p.gold = gold; });
        if (type == ShopItemScrollData::THEME && shop->btnTheme) shop->btnTheme->onClick.Invoke();
        if (auto item = shop->FindItem(type, name)) shop->OnClickItem(item);
        app.RunSeconds(0.5);
    };
    auto tapCard = [&](const char* name, int gold) { tapCardOf(ShopItemScrollData::BACKGROUND, name, gold); };
    // Page one: the selected card, owned, for gold, two ad-locked (one part watched) and one by level.
    open([](PlayerSecret&) {});
    save("ScreenShop-Items");
    // The selection on the second page: the list opens there.
    open([](PlayerSecret& p) {
        p.shopBG.unlock.push_back("7");
        p.shopBG.select = "7";
    });
    save("ScreenShop-SecondPage");
    open([](PlayerSecret& p) {
        p.cooldownTime.shopAdsGold = LocalClock::NowTicks() - 42 * ShopRules::TICKS_PER_SECOND;
    });
    save("ScreenShop-GoldCooldown");
    // A look asks before it is bought like a background (before the next pictures own it).
    tapCardOf(ShopItemScrollData::THEME, "flask", 600);
    save("ScreenShop-ConfirmBuyTheme");
    if (ScreenConfirm* confirm = ui.ScreenConfirm()) ui.HideScreen(confirm, false);
    // The other tabs: the looks (one bought, one by level, one for ads) and the companions.
    open([](PlayerSecret& p) {
        p.shopTheme.unlock = {"glass", "flask"};
        p.shopTheme.select = "flask";
        p.shopTheme.ads = {"neon"};
    });
    if (shop->btnTheme) shop->btnTheme->onClick.Invoke();
    app.RunSeconds(0.2);
    save("ScreenShop-Themes");
    open([](PlayerSecret& p) { p.shopCompanion.select = "cat"; });
    if (shop->btnCompanion) shop->btnCompanion->onClick.Invoke();
    app.RunSeconds(0.2);
    save("ScreenShop-Companions");

    tapCard("2", 120);
    save("ScreenShop-NotEnoughGold");
    tapCard("6", 450);
    save("ScreenShop-LevelLocked");
    tapCard("2", 450);
    save("ScreenShop-ConfirmBuy");
    if (ScreenConfirm* confirm = ui.ScreenConfirm()) ui.HideScreen(confirm, false);

    ui.HideScreen(shop, false);
    *player = kept;
    return 0;
}

int SaveLookStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                   const std::function<void(const std::string&)>& save) {
    using namespace Kelvo;
    ScreenShop* shop = ui.ScreenShop();
    ScreenInGame* inGame = ui.ScreenInGame();
    auto player = Pool::Get<PlayerSecret>();
    if (!shop || !inGame || !player || shop->themeItems.size() < 4 || shop->companionItems.size() < 3) {
        std::fputs("kelvo: the game scene has no shop with its looks and companions\n", stderr);
        return 1;
    }
    const PlayerSecret kept = *player;
    const int level = player->GetLevelModePlayInfo("NORMAL").level;
    auto wear = [&](const std::shared_ptr<ShopItemScrollData>& item, bool awake) {
        ShopBackground& record = ShopRules::RecordOf(*player, item->itemType);
        record.unlock.push_back(item->name);
        player->gameMode = std::string("NORMAL");
        player->bossMode.level = 2;
        player->bossMode.levelUnlock = awake ? level : level + 3;
        shop->SetSelectItem(item);
        showInGame();
        inGame->SetLevel(level);
        app.RunSeconds(1.0);
    };
    // The board in every look, over the level the other pictures show.
    for (const auto& item : shop->themeItems) {
        wear(item, true);
        save("ScreenInGame-Look-" + item->name);
    }
    shop->SetSelectItem(shop->themeItems.front());
    // Every companion awake on its button, and asleep.
    for (const auto& item : shop->companionItems) {
        wear(item, true);
        save("ScreenInGame-Companion-" + item->name);
        wear(item, false);
        save("ScreenInGame-Companion-" + item->name + "-Asleep");
    }
    *player = kept;
    shop->ApplyChosenTheme();
    shop->ApplyChosenCompanion();
    return 0;
}

} // namespace kelvo::cli
