#include "ui/InGameLayout.h"

#include "core/LocalizationWrapper.h"

#include "game/ComboCounter.h"
#include "ui/PlayAssist.h"

#include "ui/ButtonAdsNumber.h"
#include "ui/CompanionIdle.h"
#include "ui/FlashBanner.h"
#include "ui/PositionSwitcherUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/ScreenInGame.h"
#include "ui/StateSwitcherUI.h"
#include "ui/TutorialPanel.h"
#include "ui/UiBuild.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace Kelvo::InGameLayout {
namespace {

using UiBuild::Node;
using UiBuild::PlacedLabel;
using UiBuild::Rect;
using UiBuild::Shape;
using engine::Vector2;

using namespace UiBuild::Glyph;

/// Room the companion's bubble leaves at the right edge: the gift box and its bar stand there.
constexpr float BUBBLE_RIGHT = 200;
/// Behind the white caption and move count.
constexpr engine::Color CAPTION_PLATE{0.043f, 0.082f, 0.19f, 0.5f};

engine::Button* IconButton(engine::SceneObject* parent, const std::string& name, const std::string& glyph, Vector2 anchor,
                           Vector2 at, float size = 124) {
    auto* b = UiBuild::IconButton(parent, name, glyph);
    Rect(&b->sceneObject()).Place(anchor, {size, size}, at);
    return b;
}

/// One booster of the bottom bar: the button in its slot, with its lock beside it.
ButtonAdsNumber* Booster(engine::SceneObject* bar, const std::string& name, const std::string& glyph,
                         const std::string& caption, int levelUnlock) {
    auto* slot = Node(name + "Slot", bar);
    auto* e = slot->AddComponent<engine::LayoutElement>();
    e->preferredWidth = e->minWidth = 210;
    e->preferredHeight = e->minHeight = 210;

    auto* b = UiBuild::Button(slot, name, "Button.Booster", "");
    auto* widget = b->sceneObject().AddComponent<ButtonAdsNumber>();
    b->sceneObject().AddComponent<engine::CanvasGroup>();
    widget->button = b;
    widget->levelUnlock = levelUnlock;
    const float lip = engine::UiTheme::Current().Style("Button.Booster").lipHeight;
    auto* icon = PlacedLabel(&b->sceneObject(), "Icon", glyph, "Button.Booster", {0.5f, 0.5f}, {150, 110}, {0, 28});
    icon->fontSize = 96;
    b->label = icon;
    PlacedLabel(&b->sceneObject(), "Caption", caption, "Text.Booster", {0.5f, 0}, {180, 46}, {0, lip + 36});

    // The count of free uses, or the advertisement badge when none are left.
    auto* number = Node("Number", &b->sceneObject());
    Rect(number).Place({1, 1}, {76, 76}, {-10, -10});
    UiBuild::Panel(number, "Badge");
    widget->textNumber = PlacedLabel(number, "Text", "0", "Text.Badge", {0.5f, 0.5f}, {60, 60}, {0, 2});
    widget->objNumber = number;
    auto* ads = Node("Ads", &b->sceneObject());
    Rect(ads).Place({1, 1}, {96, 56}, {-18, -4});
    UiBuild::Panel(ads, "Badge.Ads");
    // A badge: its word may be smaller than running text.
    PlacedLabel(ads, "Text", std::string("AD ") + PLAY, "Text.BadgeAds", {0.5f, 0.5f}, {80, 44}, {0, 0})->minFontSize = 15;
    widget->objAds = ads;

    // The locked slot says what the booster is and when it opens.
    auto* lock = Node(name + "Lock", slot, false);
    UiBuild::Panel(lock, "Panel.Lock");
    auto* faded = PlacedLabel(lock, "Glyph", glyph, "Text.Lock", {0.5f, 1}, {120, 70}, {0, -50});
    faded->fontSize = 64;
    faded->color = engine::Color{1, 1, 1, 0.45f};
    PlacedLabel(lock, "Name", caption, "Text.Lock", {0.5f, 1}, {180, 42}, {0, -112});
    widget->textLock = PlacedLabel(lock, "Text", "", "Text.Lock", {0.5f, 0}, {190, 66}, {0, 44}, true);
    LocalizationWrapper::Translation(widget->textLock.Get(), ButtonAdsNumber::TEXT_LOCK_CAPTION,
                                     {{"level", std::to_string(levelUnlock)}});
    widget->textLock->fontSize = 28;
    widget->objLock = lock;
    widget->SetNumber(0);
    return widget;
}

void BuildTopBar(engine::SceneObject* screen, ScreenInGame& s) {
    // A dark plate under the caption: white words must read on a light background too.
    Shape(screen, "CaptionPlate", {0.5f, 1}, {440, 112}, {-10, -92}, CAPTION_PLATE, 40);
    // The caption, with a ribbon behind it on bonus levels.
    auto* ribbon = Node("BgTextLevel", screen, false);
    Rect(ribbon).Place({0.5f, 1}, {470, 116}, {-10, -98});
    UiBuild::Panel(ribbon, "Panel.LevelRibbon");
    s.bgTextLevel = ribbon;
    s.textLevel = PlacedLabel(screen, "TextLevel", "", "Text.Level", {0.5f, 1}, {420, 104}, {-10, -92});
    LocalizationWrapper::Translation(s.textLevel.Get(), "Level {level}", {{"level", "1"}});

    s.btnSetting = IconButton(screen, "BtnSetting", GEAR, {1, 1}, {-96, -98});
    s.btnRestart = IconButton(screen, "BtnRestart", RESTART, {1, 1}, {-240, -98});

    // Leaving a bonus level early: under the two, on bonus levels only.
    auto* quit = UiBuild::Button(screen, "BtnQuit", "Button.Danger", "Quit");
    Rect(&quit->sceneObject()).Place({1, 1}, {200, 100}, {-168, -240});
    quit->sceneObject().SetActive(false);
    s.btnQuit = quit;
}

void BuildGiftBox(engine::SceneObject* screen, ScreenInGame& s) {
    auto* gift = UiBuild::Button(screen, "GiftBox", "Button.HudIcon", "");
    Rect(&gift->sceneObject()).Place({1, 1}, {150, 150}, {-110, -262});
    gift->sceneObject().SetActive(false);
    s.giftBox = gift;

    // A drawn box: body, lid, ribbon and bow.
    auto* art = Node("Graphic", &gift->sceneObject());
    Rect(art).Place({0.5f, 0.5f}, {150, 150}, {0, 8});
    const engine::Color red = engine::Color::FromHex("#FF5E62"), redDark = engine::Color::FromHex("#D9434B");
    const engine::Color gold = engine::Color::FromHex("#FFC83A");
    Shape(art, "Body", {0.5f, 0.5f}, {92, 66}, {0, -14}, red, 12);
    Shape(art, "Lid", {0.5f, 0.5f}, {108, 30}, {0, 26}, redDark, 10);
    Shape(art, "RibbonV", {0.5f, 0.5f}, {22, 96}, {0, -4}, gold, 4);
    Shape(art, "BowL", {0.5f, 0.5f}, {32, 26}, {-16, 50}, gold, 13);
    Shape(art, "BowR", {0.5f, 0.5f}, {32, 26}, {16, 50}, gold, 13);
    s.giftBoxGraphic = &Rect(art);

    // The bar sits beside the button, so it reads clearly while the box is not yet claimable.
    auto* bar = Node("GiftBar", screen, false);
    Rect(bar).Place({1, 1}, {150, 40}, {-110, -357});
    auto* progress = UiBuild::ProgressBar(bar, 4);
    engine::SceneObject* fillNormal = &progress->imageFill->sceneObject();
    auto* full = Node("Full", bar, false);
    Rect(full).Stretch(4, 4, 4, 4);
    UiBuild::Panel(full, "Progress.Gold");
    auto* count = PlacedLabel(bar, "Count", "3", "Text.Gift", {0.5f, 0.5f}, {120, 38}, {0, 1});
    auto* open = PlacedLabel(bar, "Open", "OPEN!", "Text.Gift", {0.5f, 0.5f}, {130, 38}, {0, 1});
    open->sceneObject().SetActive(false);
    auto* switcher = bar->AddComponent<StateSwitcherUI>();
    switcher->items.push_back({"NORMAL", {fillNormal, &count->sceneObject()}, {full, &open->sceneObject()}});
    switcher->items.push_back({"FULL", {full, &open->sceneObject()}, {fillNormal, &count->sceneObject()}});
    s.giftBoxBar = progress;
    s.giftBoxBarSwitcher = switcher;
    s.giftBoxText = count;
}

/// The companion's words: from beside the companion to short of the gift box's column, under the move count.
engine::SceneObject* Bubble(engine::SceneObject* screen, const std::string& name, Vector2 at, engine::Text** text,
                            const std::string& words) {
    auto* bubble = Node(name, screen, false);
    Rect(bubble).Place({0, 1}, {600, 120}, at, {0, 0.5f});
    Rect(bubble).anchorMax = {1, 1};
    Rect(bubble).sizeDelta.x = -(at.x + BUBBLE_RIGHT);
    UiBuild::Panel(bubble, "Panel.Bubble");
    auto* t = UiBuild::Label(bubble, "Text", words, "Text.Bubble");
    Rect(&t->sceneObject()).Stretch(28, 10, 28, 10);
    t->bestFit = true;
    if (text) *text = t;
    return bubble;
}

void BuildCompanion(engine::SceneObject* screen, ScreenInGame& s) {
    auto* b = UiBuild::Button(screen, "BtnCompanion", "Button.Companion", "");
    Rect(&b->sceneObject()).Place({0, 1}, {140, 140}, {130, -250});
    b->sceneObject().SetActive(false);
    s.btnCompanion = b;
    const float lip = engine::UiTheme::Current().Style("Button.Companion").lipHeight;
    // The companion itself fills the face; what a press does sits in a small badge at its corner.
    auto* face = Node("Portrait", &b->sceneObject());
    Rect(face).Stretch(12, lip + 10, 12, 8);
    auto* portrait = face->AddComponent<engine::Image>();
    portrait->preserveAspect = true;
    auto* idle = b->sceneObject().AddComponent<CompanionIdle>();
    idle->portrait = portrait;
    s.companionIdle = idle;
    auto glyph = [&](const std::string& name, const std::string& text, bool active) {
        auto* badge = Node(name, &b->sceneObject());
        Rect(badge).Place({1, 1}, {62, 62}, {-12, -12});
        UiBuild::Panel(badge, "Badge.Companion");
        auto* t = UiBuild::Label(badge, "Glyph", text, "Text.CompanionBadge");
        Rect(&t->sceneObject()).Stretch(0, 2, 0, 0);
        t->bestFit = true;
        badge->SetActive(active);
        return badge;
    };
    auto tag = [&](const std::string& name, const std::string& text, const std::string& style) {
        auto* o = Node(name, &b->sceneObject(), false);
        Rect(o).Place({0.5f, 0}, {150, 48}, {0, 6});
        UiBuild::Panel(o, style);
        PlacedLabel(o, "Text", text, "Text.Gift", {0.5f, 0.5f}, {136, 40}, {0, 0});
        return o;
    };
    auto* sleep = glyph("Sleep", "", true);
    // Drawn snores, not a word.
    LocalizationWrapper::Verbatim(sleep->GetComponent<engine::Text>(), "zZ");
    auto* star = glyph("Star", STAR, false);
    auto* back = glyph("Back", BACK, false);
    auto* tagSleep = tag("TagSleep", "Sleeping", "Panel.Lock");
    auto* tagBonus = tag("TagBonus", "Bonus", "Panel.LevelRibbon");
    auto* tagBack = tag("TagBack", "Levels", "Panel.Header");
    auto* switcher = b->sceneObject().AddComponent<StateSwitcherUI>();
    switcher->items.push_back({"SLEEP", {sleep, tagSleep}, {}});
    switcher->items.push_back({"TO-BOSS-LEVEL", {star, tagBonus}, {}});
    switcher->items.push_back({"TO-NORMAL-LEVEL", {back, tagBack}, {}});
    switcher->items.push_back({"DISABLE", {back, tagBack}, {}});
    s.companionSwitcher = switcher;

    engine::Text* sleepText = nullptr;
    s.panelTextSleep = Bubble(screen, "PanelTextSleep", {214, -282}, &sleepText, "");
    s.textSleep = sleepText;
    s.panelTextPlay = Bubble(screen, "PanelTextPlay", {214, -282}, nullptr, "Tap me for a bonus level!");
}

/// The move count with par under the caption, and the hint button at the top left.
void BuildAssist(engine::SceneObject* screen, ScreenInGame& s) {
    auto* assist = screen->AddComponent<PlayAssist>();
    // Its plate is drawn by its own object, so it comes and goes with the count (screw sort has none).
    auto* parObject = Node("TextPar", screen);
    Rect(parObject).Place({0.5f, 1}, {340, 56}, {-10, -176});
    auto* parPlate = parObject->AddComponent<engine::Image>();
    parPlate->shape = engine::ImageShape::RoundRect;
    parPlate->cornerRadius = 24;
    parPlate->color = CAPTION_PLATE;
    auto* par = parObject->AddComponent<engine::Text>();
    const engine::UiStyle& parStyle = engine::UiTheme::Current().Style("Text.Level");
    par->ApplyStyle(parStyle, parStyle.normal);
    LocalizationWrapper::Translation(par, "Moves {moves}", {{"moves", "0"}});
    par->wrap = false;
    par->bestFit = true;
    par->fontSize = 42;
    assist->textPar = par;
    // A word, not a glyph: a question mark is what a hidden ball shows.
    auto* hint = IconButton(screen, "BtnHint", "Hint", {0, 1}, {130, -410}, 120);
    if (engine::Text* word = hint->label.Get()) {
        word->fontSize = 36;
        word->bestFit = true;
        word->wrap = false;
        word->minFontSize = 17;
    }
    assist->btnHint = hint;
    s.assist = assist;
}

/// "COMBO x{0}" over a bar that empties as the time for the next completion runs out.
void BuildCombo(engine::SceneObject* screen, ScreenInGame& s) {
    auto* slot = Node("ComboSlot", screen);
    Rect(slot).Place({0.5f, 1}, {520, 110}, {0, -300});
    auto* widget = Node("ComboCounter", slot, false);
    auto* combo = widget->AddComponent<ComboCounter>();
    UiBuild::Panel(widget, "Panel.Flash");
    // The flash lights the panel's face under the words and the bar, and never
    // fully: a combo that grows on every screw is still read while it flashes.
    auto* glow = Node("FlashGlow", widget);
    glow->AddComponent<engine::CanvasGroup>()->alpha = 0.6f;
    const float lip = engine::UiTheme::Current().Style("Panel.Flash").lipHeight;
    auto* flash = Shape(glow, "Flash", engine::Color::FromHex("#FFF1B8"), 24);
    Rect(&flash->sceneObject()).Stretch(6, lip + 6, 6, 6);
    flash->sceneObject().SetActive(false);
    combo->imageFlash = flash;
    auto* back = Shape(widget, "Bar", {0.5f, 0}, {440, 20}, {0, 18}, engine::Color{0, 0, 0, 0.35f}, 10);
    auto* fill = Shape(&back->sceneObject(), "Fill", {0.5f, 0.5f}, {440, 20}, {0, 0}, engine::Color::FromHex("#FFFFFF"), 10);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 1;
    combo->imageFill = fill;
    auto* text = PlacedLabel(widget, "Text", "", "Text.Flash", {0.5f, 1}, {480, 64}, {0, -44});
    LocalizationWrapper::Translation(text, ComboCounter::TEXT_FORMAT, {{"0", "2"}});
    combo->textInfo = text;
    s.comboCounter = combo;
}

/// A cream bubble of words under the top bar, over the top of the board, as wide as the
/// screen leaves beside the hint button on its left; presses go through it.
TutorialPanel* WordsPanel(engine::SceneObject* screen, const std::string& name, float height, float textLeft) {
    constexpr float LEFT = 210, RIGHT = 50;
    auto* o = Node(name, screen, false);
    engine::RectTransform& r = Rect(o);
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.sizeDelta = {-(LEFT + RIGHT), height};
    r.anchoredPosition = {(LEFT - RIGHT) / 2, -TOP_BAR + 40};
    o->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    UiBuild::Panel(o, "Panel.Bubble");
    auto* panel = o->AddComponent<TutorialPanel>();
    auto* text = UiBuild::Label(o, "Text", "", "Text.Bubble");
    Rect(&text->sceneObject()).Stretch(textLeft, 14, 36, 14);
    text->fontSize = 40;
    text->bestFit = true;
    panel->text = text;
    return panel;
}

/// The tutorial's words, and the notice of the first level with hidden balls.
void BuildTutorialPanels(engine::SceneObject* screen, ScreenInGame& s) {
    s.tutorialSSP = &WordsPanel(screen, "TutorialSSP", 150, 36)->sceneObject();

    auto* notice = WordsPanel(screen, "BlindNotice", 160, 150);
    // A hidden ball as the board draws it: dark, with its question mark.
    auto* ball = Shape(&notice->sceneObject(), "Ball", {0, 0.5f}, {100, 100}, {78, 0}, engine::Color::FromHex("#4A4F6B"), 0,
                       engine::ImageShape::Circle);
    ball->outlineColor = engine::Color::White();
    ball->outlineWidth = 5;
    PlacedLabel(&ball->sceneObject(), "Mark", "?", "Text.Badge", {0.5f, 0.5f}, {80, 80}, {0, 2})->fontSize = 64;
    s.blindNotice = notice;
}

FlashBanner* Banner(engine::SceneObject* screen, const std::string& name) {
    auto* o = Node(name, screen, false);
    Rect(o).Place({0.5f, 0.5f}, {860, 180}, {0, 420});
    o->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    UiBuild::Panel(o, "Panel.Flash");
    auto* banner = o->AddComponent<FlashBanner>();
    banner->text = UiBuild::Label(o, "Text", "", "Text.Flash");
    Rect(&banner->text->sceneObject()).Stretch(40, 16, 40, 0);
    banner->text->bestFit = true;
    return banner;
}

void BuildBottom(engine::SceneObject* screen, ScreenInGame& s) {
    auto* bottom = Node("BottomView", screen);
    Rect(bottom).anchorMin = {0, 0};
    Rect(bottom).anchorMax = {1, 0};
    Rect(bottom).pivot = {0.5f, 0};
    Rect(bottom).sizeDelta = {0, BOOSTER_BAR};
    Rect(bottom).anchoredPosition = {0, BANNER};
    s.bottomView = &Rect(bottom);

    auto* bar = Node("LayoutBottom", bottom);
    Rect(bar).Place({0.5f, 0.5f}, {760, 244}, {0, 4});
    UiBuild::Panel(bar, "Panel.BoosterBar");
    auto* layout = bar->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 36;
    layout->padding = {32, 32, 17, 17};
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    layout->childControlWidth = layout->childControlHeight = true;
    s.layoutBottom = layout;
    s.btnUndo = Booster(bar, "BtnUndo", UNDO, "Undo", 1);
    s.btnAddTube = Booster(bar, "BtnAddTube", "+", "Tube", 1);
    s.btnShuffle = Booster(bar, "BtnShuffle", SHUFFLE, "Shuffle", 5);

    // The skip button waits off the right edge and slides in under the gift box.
    auto* skip = UiBuild::Button(screen, "BtnSkip", "Button.Skip", std::string("Skip ") + PLAY);
    Rect(&skip->sceneObject()).Place({1, 1}, {220, 100}, {160, -436});
    auto* ads = Node("Ads", &skip->sceneObject());
    Rect(ads).Place({0, 1}, {84, 50}, {10, -2});
    UiBuild::Panel(ads, "Badge.Ads");
    PlacedLabel(ads, "Text", "AD", "Text.BadgeAds", {0.5f, 0.5f}, {70, 40}, {0, 0})->minFontSize = 15;
    auto* move = skip->sceneObject().AddComponent<PositionSwitcherUI>();
    move->items.push_back({"HIDE", {160, -436}});
    move->items.push_back({"SHOW", {-140, -436}});
    skip->sceneObject().SetActive(false);
    s.btnSkip = skip;
    s.btnSkipPosSwitcher = move;
}

} // namespace

ScreenInGame* Build(engine::SceneObject* root) {
    auto* screen = Node("ScreenInGame", root, false);
    // Nothing of it may sit under a notch or a gesture bar: the HUD keeps to the safe
    // area's edges and the board takes what is left between.
    screen->AddComponent<engine::SafeArea>();
    auto* s = screen->AddComponent<ScreenInGame>();
    s->isHideAllOtherScreen = true;

    // What is left of the screen for the board; it takes no presses.
    auto* view = Node("GameView", screen);
    Rect(view).Stretch(0, BANNER + BOOSTER_BAR, 0, TOP_BAR);
    s->gameView = &Rect(view);
    auto* screwView = Node("GameViewScrew", screen);
    Rect(screwView).Stretch(0, BANNER, 0, SCREW_TOP_BAR);
    s->gameViewScrew = &Rect(screwView);

    BuildTopBar(screen, *s);
    BuildCompanion(screen, *s);
    BuildGiftBox(screen, *s);
    BuildCombo(screen, *s);
    BuildAssist(screen, *s);
    BuildBottom(screen, *s);
    BuildTutorialPanels(screen, *s);
    s->bannerBossLevel = Banner(screen, "BannerBossLevel");
    s->bannerSpecialLevel = Banner(screen, "BannerSpecialLevel");
    s->assist->pulseTargets = {engine::Ref<engine::SceneObject>(&s->btnRestart->sceneObject())};
    if (s->btnUndo) s->assist->pulseTargets.emplace_back(&s->btnUndo->sceneObject());
    return s;
}

} // namespace Kelvo::InGameLayout
