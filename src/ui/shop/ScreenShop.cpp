/*
 * Loads the shop's three item lists, works out what the player owns, and carries a tapped card
 * through to owning and wearing its item. A tap enters OnClickItem, which selects, asks for gold,
 * requests an ad or refuses; Buy and OnAdsReward then write the player record and end in a
 * selection. Two states must agree throughout: the lock and select flags on the shared items, and
 * the lists stored in the record. Unlocks are therefore worked out before a selection is made, and
 * pictures are loaded before cards are drawn.
 */
#include "ui/shop/ScreenShop.h"

#include "art/BoardLook.h"
#include "art/CompanionArt.h"
#include "art/ShopCardArt.h"
#include "wsp/BoardLookApply.h"
#include "wsp/WaterSortPuzzle.h"
#include "ui/ScreenInGame.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/Pool.h"
#include "core/EventList.h"
#include "core/EventRx.h"
#include "core/EventRxExtension.h"
#include "core/ILoadResourceService.h"
#include "data/LocalClock.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ui/ScreenConfirm.h"
#include "ui/StateSwitcherUI.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"
#include "ui/UiTracking.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "ui/shop/ButtonAddGold.h"
#include "ui/shop/ShopItemScroll.h"
#include "ui/shop/ShopRules.h"
#include "ui/shop/ShopScrollSnap.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextureResample.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace Kelvo {
namespace {

using UiTracking::Push;
using Json = nlohmann::ordered_json;

// Tests for the two other kinds rather than for BACKGROUND, so an unknown type in the item file
// counts as a background here just as it does in ItemsOf.
bool IsBackground(const ShopItemScrollData& item) {
    return item.itemType != ShopItemScrollData::THEME && item.itemType != ShopItemScrollData::COMPANION;
}

// Null entries are skipped, and the result shares ownership with the list, so flags set through it
// show up in the shop at once. Gives null when no item has the name.
std::shared_ptr<ShopItemScrollData> FindIn(const ShopItems& items, const std::string& name) {
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item && item->name == name; });
    return it == items.end() ? nullptr : *it;
}

/// Changes the record through the gameplay group (which saves), or in place when there is none.
void ChangePlayer(const std::function<void(PlayerSecret&)>& change) {
    if (GamePlayGroup* gameplay = _BaseBehaviour::GamePlay()) {
        gameplay->SetPlayerData(change);
        return;
    }
    // With neither a gameplay group nor a record the change is silently dropped.
    if (auto p = _BaseBehaviour::PlayerData()) change(*p);
}

} // namespace

// ====================================================================== items

bool ScreenShop::LoadItems(const std::string& path) {
    // Everything is parsed into local lists first, so a malformed file leaves the shop with the
    // items it had.
    auto json = engine::Resources::LoadJson(path);
    if (!json) return false;
    try {
        // Backgrounds under "items" (each says its type), looks under "themes", companions under "companions".
        auto read = [](const Json& list, const char* forcedType) {
            ShopItems items;
            for (const auto& j : list) {
            auto item = std::make_shared<ShopItemScrollData>();
            item->name = j.at("name").get<std::string>();
            item->itemType = forcedType ? std::string(forcedType) : j.value("itemType", std::string(ShopItemScrollData::BACKGROUND));
            // Both flags start equal but part ways later: isLock follows what the player owns,
            // while authoredLock keeps the file's value, which WornName needs to tell a free item
            // from an earned one.
            item->isLock = item->authoredLock = j.value("isLock", true);
            item->iconName = j.value("icon", std::string());
            // Zero means the item has no such way to be unlocked. A negative number in the file is
            // raised to zero and so reads the same: a goldUnlock of -50 makes the item one that
            // gold cannot buy.
            item->levelUnlock = std::max(0, j.value("levelUnlock", 0));
            item->goldUnlock = std::max(0, j.value("goldUnlock", 0));
            item->adsUnlock = std::max(0, j.value("adsUnlock", 0));
            if (item->name.empty()) throw std::runtime_error("an item has no name");
            // Names are the keys of the player record, so they must be unique within a kind. Each
            // call of the reader has its own list, so a background and a look may share a name.
            if (FindIn(items, item->name)) throw std::runtime_error("the item \"" + item->name + "\" is listed twice");
            items.push_back(std::move(item));
            }
            return items;
        };
        // The backgrounds are required: a file without "items" throws here and is reported as
        // malformed. The other two lists may be absent and are then empty.
        ShopItems items = read(json->at("items"), nullptr);
        const Json none = Json::array();
        ShopItems themes = read(json->contains("themes") ? json->at("themes") : none, ShopItemScrollData::THEME);
        ShopItems companions = read(json->contains("companions") ? json->at("companions") : none, ShopItemScrollData::COMPANION);
        auto order = std::make_shared<ListBackgroundConfig>();
        if (json->contains("sheetURL")) order->sheetURL = json->at("sheetURL").get<std::string>();
        if (json->contains("shopItemOrder")) order->shopItemOrder = json->at("shopItemOrder").get<std::vector<std::string>>();
        // Nothing past this point parses, so the lists and the order are replaced together or not
        // at all.
        backgroundItems = std::move(items);
        themeItems = std::move(themes);
        companionItems = std::move(companions);
        listBackgroundConfig = std::move(order);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Errorf("Shop: the item list {} is malformed: {}", path, e.what());
        return false;
    }
}

std::shared_ptr<ShopItemScrollData> ScreenShop::FindItem(const std::string& name) const {
    return FindIn(backgroundItems, name);
}

std::shared_ptr<ShopItemScrollData> ScreenShop::FindItem(const std::string& itemType, const std::string& name) const {
    // The cast only lets a const method use ItemsOf, which picks a list and changes nothing.
    return FindIn(const_cast<ScreenShop*>(this)->ItemsOf(itemType), name);
}

ShopItems& ScreenShop::ItemsOf(const std::string& itemType) {
    if (itemType == ShopItemScrollData::THEME) return themeItems;
    if (itemType == ShopItemScrollData::COMPANION) return companionItems;
    return backgroundItems;
}

namespace {
/// Where a card shows its picture: the frame in screen pixels (zero before the first
/// layout) and the width over height the picture is cut to (0: stretched).
struct CardFrame {
    engine::Vector2 pixels;
    float aspect = 0;
};

// Measures the first card that has a picture and lets it stand for the whole list. Layout units
// become pixels through the canvas scale: a 200 by 150 frame at a scale of 1.5 gives 300 by 225.
// Without a list, a card or a laid-out canvas the zero result tells KeptForCard to leave pictures
// at full size.
CardFrame FrameOfCards(ShopScrollSnap* list) {
    if (!list) return {};
    for (const auto& [page, views] : list->DictPanelItems())
        for (const auto& view : views) {
            if (!view || !view->imageItem) continue;
            auto* rect = view->imageItem->GetComponent<engine::RectTransform>();
            for (engine::SceneObject* o = &view->sceneObject(); o && rect; o = o->parent())
                if (auto* canvas = o->GetComponent<engine::Canvas>(); canvas && canvas->laidOut())
                    return {rect->size() * canvas->scaleFactor(), view->imageAspect};
            return {};
        }
    return {};
}

/// `icon` halved for as long as the part a card shows still covers the card's frame: a
/// small screen never shows the rest.
std::shared_ptr<engine::Texture> KeptForCard(std::shared_ptr<engine::Texture> icon, const CardFrame& card) {
    // For a 1024 by 512 icon, an aspect of 1 and a frame of 200 by 200, the card shows the middle
    // 512 by 512. The scale is 200 / 512, about 0.39, so the whole icon must cover 400 by 200. One
    // halving to 512 by 256 still does; a second would not.
    if (!icon || card.pixels.x <= 0 || card.pixels.y <= 0) return icon;
    const float w = static_cast<float>(icon->width()), h = static_cast<float>(icon->height());
    float shownW = w, shownH = h; // the middle part the card cuts out
    if (card.aspect > 0 && w / h < card.aspect) shownH = w / card.aspect;
    else if (card.aspect > 0) shownW = h * card.aspect;
    // The larger ratio wins because the shown part has to cover the frame both ways; the smaller
    // one would leave one side short of pixels.
    const float scale = std::max(card.pixels.x / shownW, card.pixels.y / shownH);
    return engine::TextureResample::HalvedToCover(icon, static_cast<int>(std::ceil(w * scale)),
                                                  static_cast<int>(std::ceil(h * scale)));
}
} // namespace

// Items that already have a picture are skipped, so calling this on each show only fills in what
// is absent: everything the first time, then the background pictures that ReleaseIcons dropped.
void ScreenShop::LoadIcons() {
    // The looks and companions are drawn in code, small, once the shop is first seen.
    for (auto& item : themeItems)
        if (item && !item->icon) item->icon = Art::ShopCardArt::Theme(Art::BoardLookByName(item->name));
    for (auto& item : companionItems)
        if (item && !item->icon) item->icon = Art::ShopCardArt::CompanionCard(Art::CompanionByName(item->name));
    BinaryLoadResource loader;
    // Measured once for all the backgrounds, before any file is read.
    const CardFrame card = FrameOfCards(backgroundScroll.Get());
    for (auto& item : backgroundItems)
        if (item && !item->icon && !item->iconName.empty() && !m_MissingIcons.count(item->iconName)) {
            auto icon = loader.LoadTexture2D((std::filesystem::path(iconFolder) / item->iconName).generic_string());
            // Said once by the loader; the card shows its frame without a picture.
            if (!icon) m_MissingIcons.insert(item->iconName);
            // A failed load passes through as null, and its name in m_MissingIcons keeps later
            // visits from trying the file again.
            item->icon = KeptForCard(std::move(icon), card);
        }
}

// ====================================================================== show

void ScreenShop::Start() { Bind(); }

// Registers the shop under the reward interface too, so that code which knows only IRewardShop can
// find it in the pool.
void ScreenShop::LocateScreen() {
    ScreenUI::LocateScreen();
    Pool::Set<IRewardShop>(this);
}

std::vector<LevelRewardItem> ScreenShop::RewardBackgroundItems() const {
    std::vector<LevelRewardItem> out;
    for (const auto& item : backgroundItems) {
        // Stricter than IsBackground: the type must be exactly BACKGROUND, and a background
        // without an unlock level is left out.
        if (!item || item->itemType != ShopItemScrollData::BACKGROUND || item->levelUnlock <= 0) continue;
        LevelRewardItem reward;
        reward.name = item->name;
        reward.itemType = LevelRewardItem::BACKGROUND;
        reward.isSelect = item->isSelect;
        reward.isLock = item->isLock;
        reward.levelUnlock = item->levelUnlock;
        reward.goldUnlock = item->goldUnlock;
        reward.adsUnlock = item->adsUnlock;
        out.push_back(std::move(reward));
    }
    return out;
}

// The reward item is a copy made by RewardBackgroundItems, so the shop's own entry is looked up by
// name; the selection compares pointers and would match no copy.
void ScreenShop::SelectRewardBackground(const LevelRewardItem& item) {
    if (auto found = FindItem(item.name)) SetSelectBackgroundItem(found);
    else engine::Log::Errorf("Shop: the reward background \"{}\" is not among the items", item.name);
}

void ScreenShop::OnApplicationPause(bool paused) {
    if (!paused) m_ItemAds.Release();
}

// Only the backgrounds are let go. The looks and companions keep their small drawn pictures, which
// LoadIcons then finds in place on the next visit.
void ScreenShop::ReleaseIcons() {
    for (auto& item : backgroundItems) {
        if (!item) continue;
        // The card's sprite is cleared along with the item's icon, since a sprite still in use
        // could keep the picture in memory.
        if (item->view && item->view->imageItem) item->view->imageItem->sprite = nullptr;
        item->icon.reset();
    }
    if (imageBackground) imageBackground->sprite = nullptr;
}

// Runs from both Start and Show, whichever comes first. The guard matters because a second pass
// would add another onHideDone listener.
void ScreenShop::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // Handlers can outlive the screen, so they hold this reference and test it instead of
    // capturing a bare pointer.
    engine::Ref<ScreenShop> self(this);
    // The cards' pictures are only seen here: read again on the next visit rather than
    // kept for the whole run.
    onHideDone.AddListener([self] {
        // The shop may have been opened again by the time the hide finishes; the pictures are then
        // in use and must stay.
        if (self && !self->IsShow) self->ReleaseIcons();
    });
    SetEvent(btnBack.Get(), [self] {
        if (!self) return;
        if (UIGroup* ui = UI()) ui->HideScreen(self.Get(), true);
        if (BackgroundGroup* backgrounds = Background()) backgrounds->Show(BackgroundGroup::WSP);
    });
    SetEvent(btnCompanion.Get(), [self] {
        if (self) self->SwitchTab(TAB_COMPANION);
    });
    SetEvent(btnLocation.Get(), [self] {
        if (self) self->SwitchTab(TAB_LOCATION);
    });
    SetEvent(btnTheme.Get(), [self] {
        if (self) self->SwitchTab(TAB_THEME);
    });
    if (ButtonAddGold* gold = btnAdsGold.Get()) {
        gold->onAddGold = [self] {
            if (self && self->setupAdsGold && self->btnAdsGold)
                self->setupAdsGold->ShowAddGold(self->btnAdsGold->numberAddGold);
        };
        gold->onStartCooldown = [self] {
            // The clock is read once so that the record and the button hold the same stamp. Show
            // compares the two and would take a difference for a correction.
            const std::int64_t now = LocalClock::NowTicks();
            ChangePlayer([now](PlayerSecret& p) { p.cooldownTime.shopAdsGold = now; });
            if (self && self->btnAdsGold) self->btnAdsGold->cooldownTimeTicks = now;
        };
        gold->onWatchAds = [] {
            TrackingEvent::ShowRewardAdsPos pos;
            pos.position = "shop_gold";
            Push(pos);
            Push(TrackingEvent::RewardAdsShopGold());
        };
    }
}

void ScreenShop::SwitchTab(const char* tab) {
    // Remembered even without a switcher, so currentTab still answers correctly.
    m_Tab = tab;
    if (tabSwitcher) tabSwitcher->SwitchState(tab);
}

void ScreenShop::Show() {
    Bind();
    // An ad asked for before the shop was closed never blocks the cards now.
    m_ItemAds.Release();
    ScreenUI::Show();
    if (BackgroundGroup* backgrounds = Background()) {
        backgrounds->Show(BackgroundGroup::SHOP);
        if (imageBackground) {
            // Read after the group has been told to show SHOP, so the picture copied into the
            // screen is the shop's own and not the puzzle's.
            auto texture = backgrounds->displayed();
            imageBackground->sprite = texture ? engine::Sprite::Create(texture) : nullptr;
            // Without its picture the screen keeps a plain night blue.
            imageBackground->color = texture ? engine::Color::White() : engine::Color::FromHex("#1E3160");
        }
    }
    if (playerGoldUI) playerGoldUI->UpdateTextGold();
    // LoadIcons sizes the background pictures by the cards' frames, which are only known once the
    // canvas has been laid out.
    engine::Canvas::ForceLayout();

    SwitchTab(TAB_LOCATION);
    // Has to come before the three updates, which redraw the cards that already have a view, and
    // before the lists are handed to the scrolls.
    LoadIcons();
    UpdateItemBackground();
    UpdateItems(ShopItemScrollData::THEME);
    UpdateItems(ShopItemScrollData::COMPANION);
    const std::pair<ShopScrollSnap*, const ShopItems*> lists[] = {
        {backgroundScroll.Get(), &backgroundItems}, {themeScroll.Get(), &themeItems}, {companionScroll.Get(), &companionItems}};
    for (auto [list, items] : lists)
        if (list) {
            list->InitScrollSnap();
            list->ShowItemsData(*items);
        }
    if (btnAdsGold) {
        auto p = PlayerData();
        const std::int64_t stored = p->cooldownTime.shopAdsGold;
        btnAdsGold->Show(stored);
        // A stamp from the future was pulled back to now: keep that, or every start waits again.
        if (btnAdsGold->cooldownTimeTicks != stored) {
            const std::int64_t fixed = btnAdsGold->cooldownTimeTicks;
            ChangePlayer([fixed](PlayerSecret& s) { s.cooldownTime.shopAdsGold = fixed; });
        }
    }
}

// ====================================================================== rules

void ScreenShop::UpdateItemBackgroundUnlock() {
    auto p = PlayerData();
    if (!p) return;
    const int level = p->GetLevelModePlayInfo("NORMAL").level;
    // The rules work on a copy, and only its unlock list is written back, so the rest of the shop
    // record is not overwritten.
    ShopBackground bg = p->shopBG;
    ShopRules::UpdateUnlock(backgroundItems, bg, level);
    // The copy is captured by reference, so the change has to be carried out before this method
    // returns.
    ChangePlayer([&bg](PlayerSecret& s) { s.shopBG.unlock = bg.unlock; });
}

void ScreenShop::UpdateItemBackground() {
    UpdateItemBackgroundUnlock();
    auto p = PlayerData();
    std::shared_ptr<ShopItemScrollData> selected = FindItem(p->shopBG.select.value_or(""));
    if (!selected) {
        // With no item for the stored choice, the first unlocked background in display order is
        // taken. If there is none either, the selection stays as it is.
        auto it = std::find_if(backgroundItems.begin(), backgroundItems.end(),
                               [](const auto& item) { return item && !item->isLock; });
        if (it != backgroundItems.end()) selected = *it;
    }
    SetSelectBackgroundItem(selected);
    engine::Ref<ScreenShop> self(this);
    for (auto& item : backgroundItems) {
        if (!item) continue;
        // The handler is stored inside the item itself, so a shared pointer here would form a
        // cycle and the item would never be freed.
        std::weak_ptr<ShopItemScrollData> weak = item;
        item->onClick = [self, weak] {
            if (auto held = weak.lock(); self && held) self->OnClickItem(held);
        };
    }
}

void ScreenShop::UpdateItemUnlock(const std::string& itemType) {
    auto p = PlayerData();
    if (!p) return;
    const int level = p->GetLevelModePlayInfo("NORMAL").level;
    // RecordOf picks the part of the player record that matches the list from ItemsOf, so the two
    // must be asked with the same type.
    ShopBackground owned = ShopRules::RecordOf(*p, itemType);
    ShopRules::UpdateUnlock(ItemsOf(itemType), owned, level);
    ChangePlayer([&owned, itemType](PlayerSecret& s) { ShopRules::RecordOf(s, itemType).unlock = owned.unlock; });
}

void ScreenShop::UpdateItems(const std::string& itemType) {
    // Comes first because the choice below relies on isLock, which this refreshes from the record
    // and the player's level.
    UpdateItemUnlock(itemType);
    ShopItems& items = ItemsOf(itemType);
    auto p = PlayerData();
    std::shared_ptr<ShopItemScrollData> selected = FindIn(items, ShopRules::RecordOf(*p, itemType).select.value_or(""));
    // A choice the player no longer owns (a tampered record) falls back to the first owned.
    if (!selected || selected->isLock) {
        auto it = std::find_if(items.begin(), items.end(), [](const auto& item) { return item && !item->isLock; });
        selected = it == items.end() ? nullptr : *it;
    }
    SetSelectItem(selected);
    engine::Ref<ScreenShop> self(this);
    for (auto& item : items) {
        if (!item) continue;
        std::weak_ptr<ShopItemScrollData> weak = item;
        item->onClick = [self, weak] {
            if (auto held = weak.lock(); self && held) self->OnClickItem(held);
        };
    }
}

// The common end of every way to choose an item. Backgrounds branch off to their own method; the
// other kinds are flagged, redrawn, stored and put on here.
void ScreenShop::SetSelectItem(const std::shared_ptr<ShopItemScrollData>& item) {
    if (!item) return;
    if (IsBackground(*item)) return SetSelectBackgroundItem(item);
    ShopItems& items = ItemsOf(item->itemType);
    // All flags are set before any card is redrawn, and exactly the chosen entry matches, so the
    // card selected before is drawn without its mark in the same pass.
    for (auto& it : items)
        if (it) it->isSelect = it == item;
    for (auto& it : items)
        if (it && it->view) it->view->ShowItemData(*it);
    const std::string name = item->name, type = item->itemType;
    // Opening the shop selects the current item again, so the record is only written when the name
    // differs. The look is put on either way.
    const bool changed = ShopRules::RecordOf(*PlayerData(), type).select != name;
    if (changed) ChangePlayer([name, type](PlayerSecret& p) { ShopRules::RecordOf(p, type).select = name; });
    if (type == ShopItemScrollData::THEME) ApplyChosenTheme();
    else ApplyChosenCompanion();
}

// Judges ownership by authoredLock and the record, not by isLock, because it is also used at
// start-up through CheckUpdateDataPlayer, when UpdateItems may not have refreshed isLock yet. If
// the record chooses a locked look that its unlock list does not hold, the first look the file
// marks as free is worn instead.
std::string ScreenShop::WornName(const std::string& itemType) const {
    auto p = PlayerData();
    const ShopItems& items = const_cast<ScreenShop*>(this)->ItemsOf(itemType);
    // Without a record nothing can be checked, so the first item in the list is worn whatever its
    // lock.
    if (!p) return items.empty() || !items.front() ? std::string() : items.front()->name;
    // Only what the player owns is worn (a record edited by hand may name more); else the first free item.
    const ShopBackground& record = ShopRules::RecordOf(*p, itemType);
    const std::string chosen = record.select.value_or("");
    if (auto item = FindIn(items, chosen);
        item && (!item->authoredLock || std::find(record.unlock.begin(), record.unlock.end(), chosen) != record.unlock.end()))
        return chosen;
    auto free = std::find_if(items.begin(), items.end(), [](const auto& item) { return item && !item->authoredLock; });
    return free == items.end() ? std::string() : (*free)->name;
}

void ScreenShop::ApplyChosenTheme() {
    // Does nothing while no board is in the pool; the choice stays in the record and can be
    // applied later.
    if (auto* board = Pool::Get<WSP::WaterSortPuzzle>())
        WSP::ApplyBoardLook(*board, Art::BoardLookByName(WornName(ShopItemScrollData::THEME)));
}

void ScreenShop::ApplyChosenCompanion() {
    UIGroup* ui = UI();
    if (ScreenInGame* inGame = ui ? ui->ScreenInGame() : nullptr) {
        // The name goes in first, because ShowCompanionLook takes no argument and has to find it
        // on the screen.
        inGame->companionWorn = WornName(ShopItemScrollData::COMPANION);
        inGame->ShowCompanionLook();
    }
}

void ScreenShop::RedrawItem(const ShopItemScrollData& item) {
    if (!item.view) return;
    // Goes through the list to reach the entry itself, since the parameter is const. An item no
    // longer in its list is not redrawn.
    for (auto& it : ItemsOf(item.itemType))
        if (it.get() == &item) item.view->ShowItemData(*it);
}

// Also the way in for a background won on the reward screen, so it must work while the shop is
// closed: items without a view are only flagged.
void ScreenShop::SetSelectBackgroundItem(const std::shared_ptr<ShopItemScrollData>& item) {
    if (!item) return;
    for (auto& it : backgroundItems)
        if (it) it->isSelect = it == item;
    for (auto& it : backgroundItems)
        if (it && it->view) it->view->ShowItemData(*it);
    const std::string name = item->name;
    ChangePlayer([name](PlayerSecret& p) { p.shopBG.select = name; });
    if (BackgroundGroup* backgrounds = Background()) {
        // Both puzzles share the one selection, so the two backgrounds are always set as a pair.
        backgrounds->SetBackground(BackgroundGroup::WSP, name);
        backgrounds->SetBackground(BackgroundGroup::SSP, name);
    }
}

// The order of the tests decides which condition counts. An owned item is simply chosen; otherwise
// a gold price comes before the level, and the level before ads. An item with goldUnlock 500 and
// levelUnlock 20 can thus be bought at level 5.
void ScreenShop::OnClickItem(const std::shared_ptr<ShopItemScrollData>& item) {
    if (!item) return;
    if (!item->isLock) return SetSelectItem(item);
    auto p = PlayerData();
    if (item->goldUnlock > 0) {
        // Having exactly the price is enough: 500 gold buys an item for 500 and leaves 0.
        const bool canPay = p->gold >= item->goldUnlock;
        // The analytics table names the backgrounds' purchase only.
        if (IsBackground(*item)) {
            TrackingEvent::ClickBtnBuyBg1 click;
            click.isBuy = canPay;
            Push(click);
        }
        if (!canPay) return Refuse(*item, TEXT_NOT_ENOUGH_GOLD, {});
        return AskToBuy(item);
    }
    if (item->IsLevelLock(p->GetLevelModePlayInfo("NORMAL").level))
        return Refuse(*item, TEXT_OPENS_AT_LEVEL, {{"0", std::to_string(item->levelUnlock)}});
    if (item->adsUnlock <= 0) {
        // Locked, with no price, no level left to wait for and no ads to watch: there is nothing
        // to explain, so the card only shakes.
        if (item->view) item->view->Shake();
        return;
    }
    engine::Ref<ScreenShop> self(this);
    std::weak_ptr<ShopItemScrollData> weak = item;
    // The reward arrives much later than the tap, when the screen or the item may be gone, so both
    // are checked again. m_ItemAds is shared by all cards, which keeps them to one request at a
    // time.
    RewardAds::Request(*this, m_ItemAds, [self, weak] {
        if (auto held = weak.lock(); self && held) self->OnAdsReward(held);
    });
}

void ScreenShop::Refuse(const ShopItemScrollData& item, const std::string& why, const LocalizeArgs& args) {
    // A card without a view still gets its notice, and a shop without toasts still shakes the
    // card.
    if (item.view) item.view->Shake();
    ToastGroup* toasts = Pool::Get<ToastGroup>();
    ToastNotify* toast = toasts ? toasts->Notify() : nullptr;
    // A notice on screen stays as it is; the shake answers the tap.
    if (toast && !toast->IsShowing()) toast->SetContent(why, args).Show();
}

void ScreenShop::AskToBuy(const std::shared_ptr<ShopItemScrollData>& item) {
    UIGroup* ui = UI();
    ScreenConfirm* confirm = ui ? ui->ScreenConfirm() : nullptr;
    // With no dialog to ask in, the tap itself counts as the answer.
    if (!confirm) return Buy(item);
    // A question already on screen is answered first (its dimmer takes the taps anyway).
    if (confirm->IsShow) return;
    // A question left unanswered before must not buy when a later one is answered.
    m_BuySubscription.Dispose();
    engine::Ref<ScreenShop> self(this);
    engine::Ref<ScreenConfirm> dialog(confirm);
    std::weak_ptr<ShopItemScrollData> weak = item;
    // The result event is shared by every question the dialog asks, so the subscription takes a
    // single answer and is tied to this screen's object.
    m_BuySubscription = EventRxExtension::AddTo(
        EventRxExtension::Subscribe(
            EventRxExtension::Take(EventRx<std::string>::GetEvent(ScreenConfirmEvents::RESULT), 1),
            [self, dialog, weak](const std::string& result) {
                auto held = weak.lock();
                // An answer counts only for the showing it was asked in. If this question was
                // showing 4 and the dialog reports 5 when the answer comes, that answer belongs to
                // another question and nothing is bought.
                if (!self || !held || !dialog || dialog->showing() != self->m_BuyShowing) return;
                if (result == ScreenConfirmEvents::YES) self->Buy(held);
            }),
        &sceneObject());
    const bool theme = item->itemType == ShopItemScrollData::THEME, companion = item->itemType == ShopItemScrollData::COMPANION;
    const char* title = theme ? "Buy Theme" : companion ? "Buy Companion" : "Buy Background";
    const char* question = theme ? TEXT_BUY_THEME_QUESTION : companion ? TEXT_BUY_COMPANION_QUESTION : TEXT_BUY_QUESTION;
    // Fills the two places in the question: {0} becomes the coin sprite and {1} the price, so a
    // background for 500 asks to be bought for a coin picture followed by 500.
    confirm->Ask({title, question, "Buy", "No", {{"0", COIN_SPRITE}, {"1", std::to_string(item->goldUnlock)}}});
    ui->ShowScreen(confirm);
    // Read only after ShowScreen, so that it is the number of this question's showing and not of
    // the one before.
    m_BuyShowing = confirm->showing();
}

void ScreenShop::Buy(const std::shared_ptr<ShopItemScrollData>& item) {
    const int price = item->goldUnlock;
    // The answer came later than the tap: the item may be owned by now, the gold spent.
    if (!item->isLock || PlayerData()->gold < price) return;
    // Unlocked before SetSelectItem redraws the cards, or the bought card would be drawn locked
    // once more.
    item->isLock = false;
    const std::string name = item->name, type = item->itemType;
    // Payment and ownership go into one change, so the record is never handed on with the gold
    // gone and the item still missing.
    ChangePlayer([price, name, type](PlayerSecret& s) {
        s.gold -= price;
        std::vector<std::string>& unlock = ShopRules::RecordOf(s, type).unlock;
        if (std::find(unlock.begin(), unlock.end(), name) == unlock.end()) unlock.push_back(name);
    });
    if (playerGoldUI) playerGoldUI->UpdateTextGold();
    // Sent after the record has changed, so listeners get the balance left after the purchase.
    EventRx<int>::SendEvent(EventList::GamePlay::UPDATE_PLAYER_GOLD, PlayerData()->gold);
    SetSelectItem(item);
}

void ScreenShop::OnAdsReward(const std::shared_ptr<ShopItemScrollData>& item) {
    // The watched ad is the player's before anything else can fail: recorded and saved first.
    const std::string name = item->name, type = item->itemType;
    // Each watched ad adds the name once more, and GetAdsCount reads the progress back from these
    // entries, so repeats are wanted here, unlike in the unlock list.
    ChangePlayer([name, type](PlayerSecret& p) { ShopRules::RecordOf(p, type).ads.push_back(name); });
    if (IsBackground(*item)) {
        TrackingEvent::RewardAdsBGUnlock unlock;
        unlock.bgID = name;
        Push(unlock);
    }
    // With an adsUnlock of 3, the first two ads only redraw the card with its new count; the third
    // goes on to unlock and select the item.
    if (ShopRules::RecordOf(*PlayerData(), type).GetAdsCount(name) < item->adsUnlock) {
        RedrawItem(*item);
        return;
    }
    // The lock is not cleared by hand: the unlock rules run again over the record, which now holds
    // enough ads, and update both the item and the stored list. The selection must wait for that.
    if (IsBackground(*item)) UpdateItemBackgroundUnlock();
    else UpdateItemUnlock(type);
    SetSelectItem(item);
}

// ====================================================================== start-up and authoring

void ScreenShop::CheckUpdateDataPlayer() {
    auto p = PlayerData();
    // Without a record the start-up work stops here, and neither look nor companion is put on.
    if (!p) return;
    ShopBackground bg = p->shopBG;
    ShopRules::MigrateStoredNames(bg);
    ChangePlayer([&bg](PlayerSecret& s) {
        s.shopBG.unlock = bg.unlock;
        s.shopBG.preUnlock = bg.preUnlock;
    });
    // The board is built in the glass and the button with the first companion: what the
    // player wears goes on before the first level.
    ApplyChosenTheme();
    ApplyChosenCompanion();
}

void ScreenShop::CheckPreUnlockShopBG() {
    auto p = PlayerData();
    if (!p) return;
    // Uses levelTracking, not the level that the unlock rules read, so the two must not be
    // swapped.
    const int levelTracking = p->GetLevelModePlayInfo("NORMAL").levelTracking;
    ShopBackground bg = p->shopBG;
    ShopRules::RecordPreUnlock(backgroundItems, bg, levelTracking);
    ChangePlayer([&bg](PlayerSecret& s) { s.shopBG.preUnlock = bg.preUnlock; });
}

void ScreenShop::FixBackgroundItems() {
    if (!listBackgroundConfig) {
        engine::Log::Error("Shop: FixBackgroundItems needs the background list");
        return;
    }
    std::string missing;
    // Either the whole order is applied or none of it: one unknown name leaves the items
    // untouched, and that name is reported.
    if (!ShopRules::FixBackgroundItems(backgroundItems, listBackgroundConfig->shopItemOrder, &missing)) {
        engine::Log::Errorf("Shop: the shop order names \"{}\", which is no item; the items are left as they were",
                            missing);
        return;
    }
    // Reached only after a successful reorder, so a refused order does not mark the shop as
    // changed.
    isChanged = true;
}

} // namespace Kelvo
