/*
 * Builds the win, reward and lose popups as trees of scene objects and hands their widgets to the
 * screen components. Framed makes each root with its component, fade and frame; the builder then
 * fills the frame's body and stores the buttons, texts and images in the component's fields. Where
 * one of several looks must show, a StateSwitcherUI gets a named entry per look, listing the
 * objects that belong to it and those that don't. No click handlers are attached here, and sample
 * texts such as "0/10" only hold the place of real values.
 */
#include "ui/results/ResultLayouts.h"

#include "core/LocalizationWrapper.h"

#include "art/CoinArt.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "game/ComboCounter.h"
#include "ui/EffectUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/StateSwitcherUI.h"
#include "ui/UiBuild.h"
#include "ui/results/ResultScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace Kelvo::ResultLayouts {
namespace {

using UiBuild::Node;
using UiBuild::PlacedButton;
using UiBuild::PlacedLabel;
using UiBuild::Rect;
using UiBuild::Shape;
using engine::Color;
using engine::Vector2;

using namespace UiBuild::Glyph;

Color Hex(const char* hex) { return Color::FromHex(hex); }

// Puts two EffectUI components on the one object, one for showing and one for hiding, so the pair
// shares an effect type but not its easing or length. Hiding takes 80% of the show time: 0.25 s in
// gives 0.2 s out.
void AddEffects(engine::SceneObject* o, EffectUI::EffectType type, float time) {
    auto* show = o->AddComponent<EffectUI>();
    show->action = EffectUI::ActionType::SHOW;
    show->effect = type;
    show->ease = engine::Ease::OutBack;
    show->time = time;
    auto* hide = o->AddComponent<EffectUI>();
    hide->action = EffectUI::ActionType::HIDE;
    hide->effect = type;
    hide->ease = engine::Ease::InQuad;
    hide->time = time * 0.8f;
}

/// A framed popup: a fade in and out, the frame's close button put away (these
/// screens move on through their own buttons).
template <class T> T* Framed(engine::SceneObject* root, const std::string& name, const std::string& title, Vector2 size,
                             UiBuild::PopupParts& parts) {
    // The result comes back in two ways: the new screen component is returned, while the frame's
    // pieces go out through `parts`, whose `body` the caller fills. T must be a component type
    // that can be added to a scene object.
    auto* o = Node(name, root, false);
    auto* screen = o->AddComponent<T>();
    o->AddComponent<engine::CanvasGroup>();
    AddEffects(o, EffectUI::EffectType::GROUP_CANVAS_FADE, 0.25f);
    parts = UiBuild::PopupFrame(o, title, size);
    if (parts.close) parts.close->sceneObject().SetActive(false);
    return screen;
}

/// A drawn treasure chest; `open` lifts the lid and lets the glow out.
engine::SceneObject* Chest(engine::SceneObject* parent, const std::string& name, Vector2 size, bool open) {
    // All pieces are measured for a chest 300 wide and multiplied by s, so only size.x scales the
    // drawing; size.y affects just the outer rect. A 150 wide chest has s = 0.5 and a body of 130
    // by 70. Pieces made later lie over earlier ones, so the order of the calls matters: glow
    // first, lock last.
    auto* o = Node(name, parent);
    Rect(o).Place({0.5f, 0.5f}, size);
    const float s = size.x / 300.f;
    const Color wood = Hex("#B8682E"), woodDark = Hex("#8A4A1F"), gold = Hex("#FFC83A"), goldDark = Hex("#E09A1A");
    if (open) Shape(o, "Glow", {0.5f, 0.5f}, {300 * s, 300 * s}, {0, 40 * s}, Color{1, 0.92f, 0.5f, 0.45f}, 0,
                    engine::ImageShape::Circle);
    Shape(o, "Body", {0.5f, 0.5f}, {260 * s, 140 * s}, {0, -50 * s}, wood, 18 * s);
    Shape(o, "BandL", {0.5f, 0.5f}, {26 * s, 140 * s}, {-80 * s, -50 * s}, goldDark, 4 * s);
    Shape(o, "BandR", {0.5f, 0.5f}, {26 * s, 140 * s}, {80 * s, -50 * s}, goldDark, 4 * s);
    if (open) {
        Shape(o, "Inside", {0.5f, 0.5f}, {240 * s, 40 * s}, {0, 26 * s}, woodDark, 10 * s);
        // The three coins sit side by side at -58, 0 and 58 units times s, since i - 1 runs
        // through -1, 0 and 1.
        for (int i = 0; i < 3; ++i)
            Shape(o, "Coin" + std::to_string(i), {0.5f, 0.5f}, {60 * s, 60 * s}, {(i - 1) * 58.f * s, 44 * s}, gold, 0,
                  engine::ImageShape::Circle);
        // Opening raises the lid's offset from 55 to 120 and thins it from 90 to 70, which leaves
        // a gap where the inside and the coins show.
        Shape(o, "Lid", {0.5f, 0.5f}, {270 * s, 70 * s}, {0, 120 * s}, wood, 22 * s);
        Shape(o, "LidBand", {0.5f, 0.5f}, {270 * s, 16 * s}, {0, 96 * s}, goldDark, 4 * s);
    } else {
        Shape(o, "Lid", {0.5f, 0.5f}, {270 * s, 90 * s}, {0, 55 * s}, woodDark, 26 * s);
        Shape(o, "LidBand", {0.5f, 0.5f}, {270 * s, 18 * s}, {0, 18 * s}, goldDark, 4 * s);
    }
    // The lock moves down from 2 to -30 on an open chest, so it stays on the body instead of
    // hanging in the gap under the raised lid.
    Shape(o, "Lock", {0.5f, 0.5f}, {54 * s, 62 * s}, {0, open ? -30 * s : 2 * s}, gold, 10 * s);
    return o;
}

/// The bonus levels' reward: a gold star on a ribbon.
engine::SceneObject* Trophy(engine::SceneObject* parent, Vector2 size) {
    // Everything inside follows size.x alone. At 320 the disc is 230.4 across, the star's box 192
    // and its font size 153.6.
    auto* o = Node("Trophy", parent);
    Rect(o).Place({0.5f, 0.5f}, size);
    Shape(o, "Glow", {0.5f, 0.5f}, {size.x, size.x}, {0, 0}, Color{1, 0.85f, 0.4f, 0.35f}, 0, engine::ImageShape::Circle);
    Shape(o, "Disc", {0.5f, 0.5f}, {size.x * 0.72f, size.x * 0.72f}, {0, 0}, Hex("#FFC83A"), 0, engine::ImageShape::Circle);
    auto* star = PlacedLabel(o, "Star", STAR, "Text.Title", {0.5f, 0.5f}, {size.x * 0.6f, size.x * 0.6f}, {0, 6});
    // Best fit is turned off so that the font size set next decides how large the star is, in step
    // with the disc.
    star->bestFit = false;
    star->fontSize = size.x * 0.48f;
    star->color = Hex("#FFFFFF");
    return o;
}

void BuildWin(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* win = Framed<ScreenLevelWin>(root, "ScreenLevelWin", "Level Complete", {940, 1470}, p);
    // Parts that belong to the whole screen and not to the framed panel hang on `screen`: the two
    // coin flights and the player's gold counter. The rest goes under `body`.
    engine::SceneObject* screen = &win->sceneObject();
    engine::SceneObject* body = p.body;

    win->textGameOver = PlacedLabel(body, "TextGameOver", "Great", "Text.Title", {0.5f, 1}, {820, 120}, {0, -40});

    // The reward graphic: the chest on normal levels, the trophy on bonus levels.
    auto* reward = Node("Reward", body);
    Rect(reward).Place({0.5f, 1}, {420, 330}, {0, -270});
    auto* chest = Chest(reward, "Chest", {330, 330}, false);
    auto* trophy = Trophy(reward, {320, 320});
    // The chest is the starting look. The trophy is switched off by hand because adding entries to
    // the switcher does not choose a state here.
    trophy->SetActive(false);
    auto* rewardSwitcher = reward->AddComponent<StateSwitcherUI>();
    rewardSwitcher->items.push_back({"CHEST", {chest}, {trophy}});
    rewardSwitcher->items.push_back({"BOSS", {trophy}, {chest}});
    win->rewardSwitcher = rewardSwitcher;

    // The level-progress bar toward the next reward, with the small chest at its end.
    auto* barRow = Node("ProgressBar", body);
    // The row is moved 40 left to make room for the chest at its end. The bar takes 0 to 640 of
    // the row's 760; the chest is centred at 750 and reaches 825, which is 65 past the row. Around
    // the panel's middle, the whole runs from -420 to 405.
    Rect(barRow).Place({0.5f, 1}, {760, 90}, {-40, -485});
    auto* bar = Node("Bar", barRow);
    Rect(bar).Place({0, 0.5f}, {640, 64}, {0, 0}, {0, 0.5f});
    auto* progress = UiBuild::ProgressBar(bar, 6);
    win->progressBarUI = progress;
    // Starting text in the form LevelReward::Bar::Text gives: a count over the span.
    win->progressBarText = PlacedLabel(bar, "Text", "0/10", "Text.Gift", {0.5f, 0.5f}, {300, 56}, {0, 2});
    auto* end = Node("End", barRow);
    Rect(end).Place({1, 0.5f}, {150, 150}, {-10, 6}, {0.5f, 0.5f});
    auto* closed = Chest(end, "Closed", {150, 150}, false);
    auto* opened = Chest(end, "Open", {150, 150}, true);
    opened->SetActive(false);
    auto* barSwitcher = barRow->AddComponent<StateSwitcherUI>();
    barSwitcher->items.push_back({"CHEST-CLOSE", {closed}, {opened}});
    barSwitcher->items.push_back({"CHEST-OPEN", {opened}, {closed}});
    win->progressBarSwitcher = barSwitcher;

    // Taps against par, and the result to share.
    win->textPar = PlacedLabel(body, "TextPar", "", "Text.Heading", {0.5f, 1}, {560, 76},
                               {-130, -600});
    win->btnShare = PlacedButton(body, "BtnShare", "Button.Secondary", "Share", {0.5f, 1}, {230, 96}, {290, -600});
    // Share starts switched off and the par text empty, so a win with nothing to tell shows
    // neither until the screen fills them in.
    win->btnShare->sceneObject().SetActive(false);

    // The win's gold, with the combo pill above it when the level was played with a combo.
    auto* goldRow = Node("GoldRow", body);
    Rect(goldRow).Place({0.5f, 1}, {600, 130}, {0, -835});
    UiBuild::Panel(goldRow, "Panel.Inset");
    win->textGoldNormal = PlacedLabel(goldRow, "TextGoldNormal", "10 <sprite name=coin>", "Text.Title", {0.5f, 0.5f},
                                 {520, 110}, {0, 0});
    // An empty rect that only marks a point, used by both coin flights: the combo coins land here,
    // and the collected gold takes off from here.
    auto* coinFrom = Node("CoinFrom", goldRow);
    Rect(coinFrom).Place({0.5f, 0.5f}, {96, 96});

    auto* combo = Node("ComboCounter", body, false);
    Rect(combo).Place({1, 1}, {280, 86}, {-20, -710}, {1, 0.5f});
    UiBuild::Panel(combo, "Panel.LevelRibbon");
    auto* comboFillBack = Node("FillBack", combo);
    Rect(comboFillBack).Place({0.5f, 0}, {240, 16}, {0, 12});
    UiBuild::Panel(comboFillBack, "Progress.Back");
    auto* comboFillObj = Node("Fill", comboFillBack);
    // The inset of 2 on each side leaves a thin rim of the back visible around the fill.
    Rect(comboFillObj).Stretch(2, 2, 2, 2);
    auto* comboFill = UiBuild::Panel(comboFillObj, "Progress.Gold");
    comboFill->fillMethod = engine::FillMethod::Horizontal;
    // Made before the counter's text, so the flash lies under the words and not over them.
    auto* flash = Node("Flash", combo, false);
    auto* flashImage = UiBuild::Panel(flash, "Panel.Flash");
    auto* counter = combo->AddComponent<ComboCounter>();
    counter->textInfo = PlacedLabel(combo, "Text", "", "Text.Flash", {0.5f, 0.5f}, {270, 60}, {0, 10});
    // This must follow the assignment of textInfo, because it takes the label from that field. The
    // sample value 2 is the smallest count that earns a bonus in the table below.
    LocalizationWrapper::Translation(counter->textInfo.Get(), ComboCounter::TEXT_FORMAT, {{"0", "2"}});
    counter->imageFill = comboFill;
    counter->imageFlash = flashImage;
    win->comboCounter = counter;
    // Pairs of least combo count and gold, read by the rule of LevelReward::ComboBonus: the last
    // entry not above the count wins. A combo of 4 earns 10, one of 7 earns 20, one of 12 earns
    // 30, and one of 1 nothing. Keep the counts ascending when adding entries, since that rule
    // depends on it.
    win->comboRewardGold = {{2, 5}, {3, 10}, {5, 20}, {8, 30}};
    // The bonus coins burst from the pill's middle, and only so far that they stay on the panel.
    auto* comboCoinFrom = Node("CoinFrom", combo);
    Rect(comboCoinFrom).Place({0.5f, 0.5f}, {96, 96});
    auto* comboPath = screen->AddComponent<EffectCoinSetup>();
    comboPath->coinMoveFrom = &Rect(comboCoinFrom);
    comboPath->coinMoveTo = &Rect(coinFrom);
    comboPath->spawnRadius = 80;
    win->setupAddComboGold = comboPath;

    // The choice: the doubled gold for an ad, or the plain gold.
    auto* x2 = PlacedButton(body, "BtnRewardAdsGold", "Button.Primary", "", {0.5f, 0}, {640, 180}, {0, 250});
    // Half the lip height is added to the vertical offset of each part on the button, moving it
    // from the middle of the whole button to the middle of the face above the lip. Taking it from
    // the theme keeps the parts centred if the style changes.
    const float lip = engine::UiTheme::Current().Style("Button.Primary").lipHeight;
    auto* adBadge = Node("AdBadge", &x2->sceneObject());
    Rect(adBadge).Place({0, 0.5f}, {130, 84}, {40, lip * 0.5f}, {0, 0.5f});
    UiBuild::Panel(adBadge, "Badge.Ads");
    PlacedLabel(adBadge, "Text", std::string(PLAY) + " AD", "Text.BadgeAds", {0.5f, 0.5f}, {120, 70}, {0, 0});
    win->textGoldRewardAds =
        PlacedLabel(&x2->sceneObject(), "TextGoldRewardAds", "20", "Button.Primary", {0.5f, 0.5f}, {220, 110}, {40, lip * 0.5f});
    // Right alignment keeps the amount next to the coin however many digits it has. The text box
    // ends at 40 + 110 = 150 from the button's centre and the coin begins at 210 - 48 = 162, a gap
    // of 12.
    win->textGoldRewardAds->alignment = engine::TextAnchor::MiddleRight;
    auto* x2Coin = Node("Coin", &x2->sceneObject());
    Rect(x2Coin).Place({0.5f, 0.5f}, {96, 96}, {210, lip * 0.5f});
    auto* x2CoinImage = x2Coin->AddComponent<engine::Image>();
    x2CoinImage->sprite = Art::CoinArt::Coin();
    x2CoinImage->preserveAspect = true;
    // The coin picture lies on top of the button, so it ignores raycasts to let a press on it
    // reach the button.
    x2CoinImage->raycast = engine::Raycast::Ignore;
    win->btnRewardAdsGold = x2;
    // The shop beside the plain gold, on the panel: the top edge is the in-game buttons' place.
    win->btnNoThanks = PlacedButton(body, "BtnNoThanks", "Button.Secondary", "No, thanks", {0.5f, 0}, {400, 120}, {170, 80});
    win->btnShop = PlacedButton(body, "BtnShop", "Button.Gold", "Shop", {0.5f, 0}, {280, 120}, {-220, 80});
    // Until the buttons come, their places show as wells in the panel.
    for (engine::Button* b : {x2, win->btnNoThanks.Get()}) {
        const engine::RectTransform& at = Rect(&b->sceneObject());
        auto* slot = Node(b->sceneObject().name + "Slot", body);
        // Size and position are copied from the button, so moving a button above moves its well
        // too. The anchor is not copied: it is written out as bottom centre and must match the one
        // both buttons were placed with.
        Rect(slot).Place({0.5f, 0}, at.sizeDelta, at.anchoredPosition);
        UiBuild::Panel(slot, "Panel.Inset");
        // A new node comes last among its siblings and would cover the button. Taking the button's
        // index puts the well just beneath it.
        slot->transform().SetSiblingIndex(b->sceneObject().transform().GetSiblingIndex());
        win->buttonSlots.emplace_back(slot);
    }
    x2->sceneObject().SetActive(false);
    win->btnNoThanks->sceneObject().SetActive(false);

    // This is the second EffectCoinSetup on the same object, so looking one up by type would not
    // tell them apart. Use the fields setupAddComboGold and setupCollectGold to reach the right
    // one.
    auto* collect = screen->AddComponent<EffectCoinSetup>();
    collect->coinMoveFrom = &Rect(coinFrom);
    const UiBuild::GoldCounterParts goldCounter = UiBuild::GoldCounter(screen);
    win->textPlayerGold = goldCounter.gold;
    collect->coinMoveTo = goldCounter.coin;
    win->setupCollectGold = collect;
}

// Lays three alternative contents (background, gold, feature) into the same body, then the
// buttons, and last the switcher that picks between them. The switcher's entries hold pointers to
// these objects, so it has to be filled after all of them exist.
void BuildReward(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* reward = Framed<ScreenRewardUnlock>(root, "ScreenRewardUnlock", "New Reward!", {900, 1400}, p);
    engine::SceneObject* body = p.body;
    const float lip = engine::UiTheme::Current().Style("Button.Primary").lipHeight;

    // A background: its picture in a frame, used for an ad or skipped.
    auto* bgPanel = Node("Background", body, false);
    auto* frame = Node("Frame", bgPanel);
    Rect(frame).Place({0.5f, 1}, {480, 720}, {0, -400});
    UiBuild::Panel(frame, "Panel.Inset");
    auto* picture = Node("Picture", frame);
    Rect(picture).Stretch(16, 16, 16, 16);
    auto* image = picture->AddComponent<engine::Image>();
    image->preserveAspect = false;
    image->color = Hex("#FFFFFF");
    reward->imageRewardBG = image;
    PlacedLabel(bgPanel, "Caption", "A new background!", "Text.Heading", {0.5f, 1}, {760, 80}, {0, -820});

    // Gold: the bonus the bar reached.
    auto* goldPanel = Node("Gold", body, false);
    // Chest places itself at the centre of its parent, so its position is overwritten afterwards
    // to lift it 200 and leave room for the amount below.
    Chest(goldPanel, "Chest", {420, 420}, true)->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 200};
    // The sample amount equals LevelReward::GOLD_REWARD, but it is written out by hand and does
    // not follow that constant.
    reward->textAddGold =
        PlacedLabel(goldPanel, "TextAddGold", "+150 <sprite name=coin>", "Text.Title", {0.5f, 0.5f}, {640, 130}, {0, -90});

    // A feature of the game: its own picture (the star for one without), nothing to take, only a way on.
    auto* featurePanel = Node("Feature", body, false);
    // The star and the picture share one spot, 220 above the centre, with the picture on top. Both
    // are handed to the screen, which has to choose between them for each feature.
    auto* featureStar = Trophy(featurePanel, {360, 360});
    featureStar->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 220};
    auto* featureArt = Node("Picture", featurePanel);
    Rect(featureArt).Place({0.5f, 0.5f}, {440, 440}, {0, 220});
    auto* featureImage = featureArt->AddComponent<engine::Image>();
    featureImage->preserveAspect = true;
    featureImage->raycast = engine::Raycast::Ignore;
    reward->imageFeature = featureImage;
    reward->featureFallback = featureStar;
    reward->textFeature = UiBuild::Label(featurePanel, "TextFeature", "", "Text.Heading");
    Rect(&reward->textFeature->sceneObject()).Place({0.5f, 0.5f}, {760, 200}, {0, -100});
    // Longer feature texts shrink to fit the 760 by 200 box, but not below a font size of 36.
    reward->textFeature->bestFit = true;
    reward->textFeature->minFontSize = 36;

    // Makes the two buttons that cost an ad, alike but for name and caption. The badge covers 40
    // to 170 from the left edge of the 600 wide button; the caption is shifted 70 right, covering
    // 205 to 535, so the two stay 35 apart.
    auto adButton = [&](const std::string& name, const std::string& caption) {
        auto* b = PlacedButton(body, name, "Button.Primary", "", {0.5f, 0}, {600, 170}, {0, 240});
        auto* badge = Node("AdBadge", &b->sceneObject());
        Rect(badge).Place({0, 0.5f}, {130, 84}, {40, lip * 0.5f}, {0, 0.5f});
        UiBuild::Panel(badge, "Badge.Ads");
        PlacedLabel(badge, "Text", std::string(PLAY) + " AD", "Text.BadgeAds", {0.5f, 0.5f}, {120, 70}, {0, 0});
        PlacedLabel(&b->sceneObject(), "Caption", caption, "Button.Primary", {0.5f, 0.5f}, {330, 110}, {70, lip * 0.5f});
        b->sceneObject().SetActive(false);
        return b;
    };
    reward->btnUse = adButton("BtnUse", "Use it");
    reward->btnClaimGold = adButton("BtnClaimGold", "Claim");
    // Continue has the same place and size as the two ad buttons, so no more than one of the three
    // may be on at a time; the switcher entries below see to that.
    reward->btnContinue = PlacedButton(body, "BtnContinue", "Button.Primary", "Continue", {0.5f, 0}, {600, 170}, {0, 240});
    reward->btnContinue->sceneObject().SetActive(false);
    reward->btnSkip = PlacedButton(body, "BtnSkip", "Button.Secondary", "Skip", {0.5f, 0}, {420, 120}, {0, 70});

    auto* switcher = reward->sceneObject().AddComponent<StateSwitcherUI>();
    engine::SceneObject* use = &reward->btnUse->sceneObject();
    engine::SceneObject* claim = &reward->btnClaimGold->sceneObject();
    engine::SceneObject* next = &reward->btnContinue->sceneObject();
    engine::SceneObject* skip = &reward->btnSkip->sceneObject();
    // Each entry accounts for all seven objects, either as belonging to the state or as not, so a
    // switch leaves nothing over from the state before. An object added to this screen has to go
    // into all three entries. The names are the LevelRewardItem type constants, so a reward's
    // itemType can name its state directly.
    switcher->items.push_back(
        {LevelRewardItem::BACKGROUND, {bgPanel, use, skip}, {goldPanel, featurePanel, claim, next}});
    switcher->items.push_back({LevelRewardItem::GOLD, {goldPanel, claim, skip}, {bgPanel, featurePanel, use, next}});
    switcher->items.push_back({LevelRewardItem::FEATURE, {featurePanel, next}, {bgPanel, goldPanel, use, claim, skip}});
    reward->stateSwitcherUI = switcher;
}

// The simplest of the three: the face and the texts are fixed, and the retry button is the one
// widget the screen component is given.
void BuildLose(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* lose = Framed<ScreenLevelLose>(root, "ScreenLevelLose", "Level Failed", {900, 1000}, p);
    engine::SceneObject* body = p.body;
    auto* face = Node("Face", body);
    Rect(face).Place({0.5f, 1}, {300, 300}, {0, -190});
    Shape(face, "Disc", {0.5f, 0.5f}, {300, 300}, {0, 0}, Hex("#7FA7E0"), 0, engine::ImageShape::Circle);
    Shape(face, "EyeL", {0.5f, 0.5f}, {40, 56}, {-58, 36}, Hex("#2B3A55"), 0, engine::ImageShape::Circle);
    Shape(face, "EyeR", {0.5f, 0.5f}, {40, 56}, {58, 36}, Hex("#2B3A55"), 0, engine::ImageShape::Circle);
    // A corner radius of 11 is half the height of 22, which makes the ends of the mouth fully
    // round.
    Shape(face, "Mouth", {0.5f, 0.5f}, {120, 22}, {0, -62}, Hex("#2B3A55"), 11);
    // The tear shares the left eye's x of -58 and sits 50 lower, so the two must be moved
    // together.
    Shape(face, "Tear", {0.5f, 0.5f}, {26, 40}, {-58, -14}, Hex("#D8ECFF"), 0, engine::ImageShape::Circle);
    PlacedLabel(body, "Text", "No moves left", "Text.Title", {0.5f, 1}, {760, 110}, {0, -420});
    PlacedLabel(body, "Hint", "Don't give up - try it once more!", "Text.Body", {0.5f, 1}, {760, 80}, {0, -520});
    lose->btnRetry = PlacedButton(body, "BtnRetry", "Button.Primary", "Retry", {0.5f, 0}, {560, 170}, {0, 60});
}

} // namespace

// Needs the UI theme to be in place already, because the lip height is read once during the build
// and not again. Nothing checks for earlier screens: each call adds a new set under the root.
void Build(engine::SceneObject* uiRoot) {
    BuildWin(uiRoot);
    BuildReward(uiRoot);
    BuildLose(uiRoot);
}

} // namespace Kelvo::ResultLayouts
