#include "ui/shop/ShopLayout.h"

#include "art/CoinArt.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "ui/EffectUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/StateSwitcherUI.h"
#include "ui/UiBuild.h"
#include "ui/shop/ButtonAddGold.h"
#include "ui/shop/ScreenShop.h"
#include "ui/shop/ShopItemScroll.h"
#include "ui/shop/ShopRules.h"
#include "ui/shop/ShopScrollSnap.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <algorithm>

namespace Kelvo::ShopLayout {
namespace {

using UiBuild::IconButton;
using UiBuild::Node;
using UiBuild::Rect;
using UiBuild::Shape;
using engine::Color;
using engine::Vector2;

using namespace UiBuild::Glyph;

constexpr Vector2 CARD{290, 450};
constexpr float PICTURE_H = 350;
constexpr float CARD_INSET = 12;

engine::Text* Caption(engine::SceneObject* parent, const std::string& name, const std::string& text,
                      const std::string& style, float fontSize = 0) {
    auto* t = UiBuild::Label(parent, name, text, style);
    t->wrap = false;
    t->bestFit = true;
    if (fontSize > 0) t->fontSize = fontSize;
    return t;
}

/// A padlock drawn from shapes, `size` canvas units tall.
engine::SceneObject* Padlock(engine::SceneObject* parent, Vector2 at, float size) {
    auto* lock = Node("Padlock", parent);
    Rect(lock).Place({0.5f, 0.5f}, {size, size}, at);
    // The shackle: an arch of three bars over the body.
    const float bar = size * 0.12f, archW = size * 0.56f, archH = size * 0.42f;
    auto* top = Shape(lock, "ShackleTop", Color::White(), bar * 0.5f);
    Rect(&top->sceneObject()).Place({0.5f, 1}, {archW, bar}, {0, -bar * 0.5f - size * 0.04f});
    for (float side : {-1.f, 1.f}) {
        auto* leg = Shape(lock, "ShackleLeg", Color::White(), bar * 0.5f);
        Rect(&leg->sceneObject()).Place({0.5f, 1}, {bar, archH}, {side * (archW - bar) * 0.5f, -archH * 0.5f - size * 0.04f});
    }
    auto* body = Shape(lock, "Body", Color::White(), size * 0.12f);
    body->lipColor = Color::FromHex("#C9D3E0");
    body->lipHeight = size * 0.06f;
    Rect(&body->sceneObject()).Place({0.5f, 0}, {size * 0.8f, size * 0.56f}, {0, size * 0.28f});
    auto* hole = Shape(lock, "Keyhole", Color::FromHex("#5E6B8C"), size * 0.05f);
    Rect(&hole->sceneObject()).Place({0.5f, 0}, {size * 0.12f, size * 0.22f}, {0, size * 0.26f});
    return lock;
}

/// A pill-shaped tag at the bottom of a card.
engine::Image* Tag(engine::SceneObject* card, const std::string& name, Color fill, Color lip) {
    auto* tag = Shape(card, name, fill, 999);
    tag->lipColor = lip;
    tag->lipHeight = 8;
    tag->gloss = 0.2f;
    Rect(&tag->sceneObject()).Place({0.5f, 0}, {CARD.x - 40, 74}, {0, 52});
    return tag;
}

/// One item card: picture, states and the button over the whole card.
ShopItemScroll* BuildCard(engine::SceneObject* page, int index, int count, int columns) {
    const int rows = std::max(1, (count + columns - 1) / columns);
    const int col = index % columns, row = index / columns;
    auto* card = Node("ShopItem", page);
    Rect(card).Place({(col + 0.5f) / columns, 1 - (row + 0.5f) / rows}, CARD);

    auto* button = UiBuild::Button(card, "Button", "Button.Icon", "");
    auto* face = button->sceneObject().GetComponent<engine::Image>();
    face->shape = engine::ImageShape::RoundRect;
    face->cornerRadius = 34;
    face->color = Color::White();
    face->lipColor = Color::FromHex("#C9D3E0");
    face->lipHeight = 12;
    face->shadow = {Color::FromHex("#00000050"), {0, -10}, 14};
    // The style would repaint the face; the card keeps its own look.
    button->targetGraphic = nullptr;
    auto* view = card->AddComponent<ShopItemScroll>();
    view->button = button;
    engine::SceneObject* body = &button->sceneObject();

    auto* well = Shape(body, "Well", Color::FromHex("#DDE3EC"), 24);
    Rect(&well->sceneObject()).Place({0.5f, 1}, {CARD.x - 2 * CARD_INSET, PICTURE_H}, {0, -CARD_INSET - PICTURE_H / 2});
    auto* picture = Node("Picture", &well->sceneObject());
    Rect(picture).Stretch(4, 4, 4, 4);
    view->imageItem = picture->AddComponent<engine::Image>();
    view->imageAspect = (CARD.x - 2 * CARD_INSET - 8) / (PICTURE_H - 8);

    // Locked looks darken the picture and put a padlock on it.
    auto* shade = Shape(&well->sceneObject(), "Shade", Color::FromHex("#0B1530A6"), 24);
    Padlock(&shade->sceneObject(), {0, 30}, 110);

    auto* ready = Tag(body, "TagUse", Color::FromHex("#42A8F5"), Color::FromHex("#1F74C4"));
    Caption(&ready->sceneObject(), "Text", "Use", "Text.Counter", 40);

    auto* selected = Tag(body, "TagSelected", Color::FromHex("#5BD55E"), Color::FromHex("#2E9C3C"));
    Caption(&selected->sceneObject(), "Text", std::string(CHECK) + " In use", "Text.Counter", 40);
    // The selected card stands on a green plate a little larger than itself.
    auto* frame = Shape(card, "SelectFrame", Color::FromHex("#5BD55E"), 44);
    frame->outlineColor = Color::White();
    frame->outlineWidth = 4;
    Rect(&frame->sceneObject()).Stretch(-12, -8, -12, -12);
    frame->sceneObject().transform().SetSiblingIndex(0);
    auto* check = Shape(body, "Check", Color::FromHex("#5BD55E"), 0);
    check->shape = engine::ImageShape::Circle;
    check->outlineColor = Color::White();
    check->outlineWidth = 6;
    Rect(&check->sceneObject()).Place({1, 1}, {84, 84}, {-14, -14});
    Caption(&check->sceneObject(), "Glyph", CHECK, "Text.Badge", 52);

    auto* gold = Tag(body, "TagGold", Color::FromHex("#FFC83A"), Color::FromHex("#D38E12"));
    view->textPriceGold = Caption(&gold->sceneObject(), "Text", "", "Text.Counter", 42);

    auto* level = Tag(body, "TagLevel", Color::FromHex("#8B95A2"), Color::FromHex("#5E6B8C"));
    view->textLevelUnlock = Caption(&level->sceneObject(), "Text", "", "Text.Counter", 40);

    auto* ads = Tag(body, "TagAds", Color::FromHex("#8E5CF5"), Color::FromHex("#5E36B8"));
    view->textPriceAds = Caption(&ads->sceneObject(), "Text", "", "Text.Counter", 42);
    // How many of the ads are watched, along the bottom of the picture.
    auto* bar = Shape(&well->sceneObject(), "AdsBar", Color::FromHex("#0B1530C0"), 999);
    Rect(&bar->sceneObject()).Place({0.5f, 0}, {CARD.x - 70, 26}, {0, 30});
    auto* fill = Shape(&bar->sceneObject(), "Fill", Color::FromHex("#B58CFF"), 999);
    Rect(&fill->sceneObject()).Stretch(4, 4, 4, 4);
    fill->fillMethod = engine::FillMethod::Horizontal;
    auto* progress = bar->sceneObject().AddComponent<ProgressBarUI>();
    progress->imageFill = fill;
    view->adsProgress = progress;

    // An empty slot (a list with more cards than items): a dimmed, locked card. The
    // shipped lists fill every card they have.
    auto* empty = Shape(body, "Empty", Color::FromHex("#EEF2F7"), 34);
    Rect(&empty->sceneObject()).Stretch(0, 12, 0, 0);
    for (auto* img : Padlock(&empty->sceneObject(), {0, 0}, 96)->GetComponentsInChildren<engine::Image>()) {
        img->color = Color::FromHex("#C9D3E0");
        img->lipColor = Color::Clear();
    }

    auto* states = card->AddComponent<StateSwitcherUI>();
    auto look = [&](const char* state, std::vector<engine::Ref<engine::SceneObject>> objects) {
        states->items.push_back({state, std::move(objects), {}});
    };
    engine::SceneObject* w = &well->sceneObject();
    look(ShopRules::SELECT, {w, &selected->sceneObject(), &frame->sceneObject(), &check->sceneObject()});
    look(ShopRules::UNLOCK, {w, &ready->sceneObject()});
    look(ShopRules::GOLD_LOCK, {w, &shade->sceneObject(), &gold->sceneObject()});
    look(ShopRules::LEVEL_LOCK, {w, &shade->sceneObject(), &level->sceneObject()});
    look(ShopRules::ADS_LOCK, {w, &shade->sceneObject(), &ads->sceneObject(), &bar->sceneObject()});
    look(ShopRules::LOCK, {&empty->sceneObject()});
    view->stateSwitcher = states;
    states->SwitchState(ShopRules::LOCK);
    return view;
}

/// The gold pill of the top bar, with its coin; returns the coin, where payouts fly.
engine::RectTransform* GoldCounter(engine::SceneObject* screen, ScreenShop& shop) {
    auto* counter = Node("GoldCounter", screen);
    Rect(counter).Place({1, 1}, {260, 92}, {-60, -64}, {1, 1});
    UiBuild::Panel(counter, "Panel.Counter");
    auto* icon = Node("Icon", counter);
    Rect(icon).Place({0, 0.5f}, {112, 112}, {0, 0});
    auto* coin = icon->AddComponent<engine::Image>();
    coin->sprite = Art::CoinArt::Coin();
    coin->preserveAspect = true;
    auto* text = Caption(counter, "TextGold", "0", "Text.Counter");
    Rect(&text->sceneObject()).Stretch(70, 4, 20, 0);
    auto* gold = counter->AddComponent<PlayerGoldUI>();
    gold->textGold = text;
    shop.playerGoldUI = gold;
    return &Rect(icon);
}

/// The three tabs and what each one shows.
void Tabs(engine::SceneObject* screen, ScreenShop& shop, engine::SceneObject* locationPanel,
          engine::SceneObject* companionPanel, engine::SceneObject* themePanel) {
    auto* row = Node("Tabs", screen);
    Rect(row).Place({0.5f, 1}, {1000, 120}, {0, -250});
    auto* switcher = row->AddComponent<StateSwitcherUI>();
    struct TabDef {
        const char* state;
        const char* caption;
        float x;
        engine::Ref<engine::Button>* button;
        engine::SceneObject* panel;
    };
    const TabDef defs[] = {{ScreenShop::TAB_LOCATION, "Locations", -330, &shop.btnLocation, locationPanel},
                           {ScreenShop::TAB_COMPANION, "Companion", 0, &shop.btnCompanion, companionPanel},
                           {ScreenShop::TAB_THEME, "Themes", 330, &shop.btnTheme, themePanel}};
    for (const TabDef& d : defs) {
        auto* b = UiBuild::Button(row, std::string("Btn") + d.caption, "Button.Icon", d.caption);
        Rect(&b->sceneObject()).Place({0.5f, 0.5f}, {310, 112}, {d.x, 0});
        b->label->fontSize = 46;
        // The chosen tab is white on orange; the others ink on white.
        auto* on = Node("On", &b->sceneObject(), false);
        UiBuild::Panel(on, "Panel.Header");
        auto* onCaption = Caption(on, "Caption", d.caption, "Text.Header", 46);
        Rect(&onCaption->sceneObject()).Stretch(20, 14, 20, 0);
        *d.button = b;
        std::vector<engine::Ref<engine::SceneObject>> shown{on};
        shown.emplace_back(d.panel);
        switcher->items.push_back({d.state, shown, {&b->label->sceneObject()}});
    }
    shop.tabSwitcher = switcher;
    switcher->SwitchState(ScreenShop::TAB_LOCATION);
}

/// Dots under the list, one per page, the current one lit.
void PageDots(engine::SceneObject* parent, ShopScrollSnap& list, int pages) {
    auto* row = Node("PageDots", parent);
    Rect(row).Place({0.5f, 0}, {pages * 56.f, 40}, {0, 44});
    auto dots = std::make_shared<std::vector<engine::Ref<engine::Image>>>();
    for (int i = 0; i < pages; ++i) {
        auto* dot = Shape(row, "Dot", Color::FromHex("#C9B79A"), 0);
        dot->shape = engine::ImageShape::Circle;
        Rect(&dot->sceneObject()).Place({(i + 0.5f) / pages, 0.5f}, {28, 28});
        dots->emplace_back(dot);
    }
    auto light = [dots](int page) {
        for (size_t i = 0; i < dots->size(); ++i)
            if (auto* d = (*dots)[i].Get()) {
                const bool lit = static_cast<int>(i) == page;
                d->color = Color::FromHex(lit ? "#FF9A3C" : "#D9C6A8");
                d->sceneObject().GetComponent<engine::RectTransform>()->sizeDelta = lit ? Vector2{36, 36} : Vector2{26, 26};
            }
    };
    light(0);
    if (list.scrollSnap) list.scrollSnap->onPageChanged.AddListener(light);
}

void GoldButton(engine::SceneObject* screen, ScreenShop& shop) {
    auto* b = UiBuild::Button(screen, "BtnAdsGold", "Button.Gold", "");
    Rect(&b->sceneObject()).Place({0.5f, 0}, {640, 160}, {0, 300});
    auto* widget = b->sceneObject().AddComponent<ButtonAddGold>();
    widget->button = b;
    widget->textGoldFormat = "+{0} <sprite name=coin>";
    widget->numberAddGold = 100;
    widget->isWatchAds = true;
    widget->isCooldown = true;
    widget->maxTimeCooldown = 300;
    const float lip = engine::UiTheme::Current().Style("Button.Gold").lipHeight;

    auto* ready = Node("Ready", &b->sceneObject());
    Rect(ready).Stretch(0, lip, 0, 0);
    auto* badge = Shape(ready, "AdBadge", Color::FromHex("#8E5CF5"), 999);
    badge->outlineColor = Color::White();
    badge->outlineWidth = 5;
    Rect(&badge->sceneObject()).Place({0, 0.5f}, {130, 84}, {100, 0});
    Caption(&badge->sceneObject(), "Text", std::string("AD ") + PLAY, "Text.Badge", 36);
    widget->textGold = Caption(ready, "TextGold", "", "Text.Counter", 64);
    Rect(&widget->textGold->sceneObject()).Stretch(180, 0, 40, 0);

    auto* cooling = Node("Cooldown", &b->sceneObject(), false);
    Rect(cooling).Stretch(0, lip, 0, 0);
    auto* wait = Caption(cooling, "Label", "Free gold in", "Text.Heading", 44);
    Rect(&wait->sceneObject()).Stretch(40, 0, 250, 0);
    widget->textTimeCooldown = Caption(cooling, "TextTime", "5:00", "Text.Heading", 64);
    Rect(&widget->textTimeCooldown->sceneObject()).Stretch(390, 0, 40, 0);

    auto* states = b->sceneObject().AddComponent<StateSwitcherUI>();
    states->items.push_back({ButtonAddGold::READY, {ready}, {}});
    states->items.push_back({ButtonAddGold::COOLDOWN, {cooling}, {}});
    widget->stateSwitcherUI = states;
    widget->SetNumberAddGold(widget->numberAddGold);
    shop.btnAdsGold = widget;
}

} // namespace

ShopScrollSnap* BuildItemList(engine::SceneObject* parent, const std::vector<int>& viewsPerPage, int columns) {
    auto* viewport = Node("ScrollSnap", parent);
    viewport->AddComponent<engine::RectMask>();
    auto* paged = viewport->AddComponent<engine::PagedScrollView>();
    auto* content = Node("Content", viewport);
    paged->content = &Rect(content);
    auto* list = viewport->AddComponent<ShopScrollSnap>();
    list->scrollSnap = paged;
    for (size_t p = 0; p < viewsPerPage.size(); ++p) {
        auto* page = Node("Page" + std::to_string(p + 1), content);
        for (int i = 0; i < viewsPerPage[p]; ++i) BuildCard(page, i, viewsPerPage[p], columns);
        if (p == 0) list->pageTemplateFirst = page;
        if (p == 1) list->pageTemplateNext = page;
    }
    list->pageItemsCount = viewsPerPage.empty() ? 6 : viewsPerPage.front();
    return list;
}

ScreenShop* Build(engine::SceneObject* root) {
    auto* o = Node("ScreenShop", root, false);
    auto* shop = o->AddComponent<ScreenShop>();
    auto* show = o->AddComponent<EffectUI>();
    show->action = EffectUI::ActionType::SHOW;
    show->effect = EffectUI::EffectType::SLIDE_RIGHT_LEFT;
    show->ease = engine::Ease::OutQuad;
    show->time = 0.3f;
    auto* hide = o->AddComponent<EffectUI>();
    hide->action = EffectUI::ActionType::HIDE;
    hide->effect = EffectUI::EffectType::SLIDE_RIGHT_LEFT;
    hide->ease = engine::Ease::InQuad;
    hide->time = 0.3f;
    // The shop's background, under a veil that keeps the cards readable; it also keeps
    // presses from the game below.
    auto* backdrop = UiBuild::Panel(o, "Panel.Screen");
    backdrop->raycast = engine::Raycast::Stop;
    shop->imageBackground = backdrop;
    Shape(o, "Veil", Color::FromHex("#0B153066"), 0);

    auto* layout = Node("Layout", o);
    layout->AddComponent<engine::SafeArea>();
    shop->layoutGroup = &Rect(layout);

    shop->btnBack = IconButton(layout, "BtnBack", BACK);
    Rect(&shop->btnBack->sceneObject()).Place({0, 1}, {124, 124}, {110, -110});
    auto* title = Caption(layout, "Title", "Shop", "Text.ScreenTitle");
    Rect(&title->sceneObject()).Place({0.5f, 1}, {360, 130}, {-20, -110});
    engine::RectTransform* coin = GoldCounter(layout, *shop);

    // The list's panel, between the tabs and the gold button.
    auto* panel = Node("ItemsPanel", layout);
    Rect(panel).Stretch(30, 420, 30, 330);
    UiBuild::Panel(panel, "Panel.Popup");
    auto* listArea = Node("ListArea", panel);
    Rect(listArea).Stretch(20, 90, 20, 36);
    const int pages = 2;
    ShopScrollSnap* list = BuildItemList(listArea, std::vector<int>(pages, 6));
    shop->backgroundScroll = list;
    PageDots(panel, *list, pages);

    // The looks (two by two) and the companions (side by side), each in a panel like the list's.
    auto tabPanel = [&](const char* name, int cards, int columns, const char* words) {
        auto* tab = Node(name, layout, false);
        Rect(tab).Stretch(30, 420, 30, 330);
        UiBuild::Panel(tab, "Panel.Popup");
        auto* area = Node("ListArea", tab);
        Rect(area).Stretch(20, 130, 20, 36);
        auto* note = Caption(tab, "Note", words, "Text.Body");
        Rect(&note->sceneObject()).Place({0.5f, 0}, {900, 70}, {0, 72});
        return std::pair{tab, BuildItemList(area, {cards}, columns)};
    };
    auto [themes, themeList] = tabPanel("ThemesPanel", 4, 2, "Tubes and balls for every level");
    auto [companions, companionList] = tabPanel("CompanionsPanel", 3, 3, "A friend beside the board");
    shop->themeScroll = themeList;
    shop->companionScroll = companionList;

    Tabs(layout, *shop, panel, companions, themes);
    GoldButton(layout, *shop);

    auto* coins = o->AddComponent<EffectCoinSetup>();
    coins->coinMoveFrom = &Rect(&shop->btnAdsGold->sceneObject());
    coins->coinMoveTo = coin;
    shop->setupAdsGold = coins;

    shop->LoadItems("config/shop_items.json");
    return shop;
}

} // namespace Kelvo::ShopLayout
