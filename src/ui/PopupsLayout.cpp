/*
 * Builds popup screens in code as trees of scene objects and returns each one, still hidden, as a
 * pointer to its screen component. Each builder starts from a shared frame that adds the fade and
 * fills in the popup's parts, then hangs labels, shapes and buttons on the body and stores those
 * the screen needs in its fields. Places are given as anchor, size and centre offset, so a
 * negative y runs down from a top anchor and a positive one up from a bottom anchor. Later
 * siblings lie over earlier ones, so backgrounds are made first. What a press does is left to the
 * screen classes.
 */
#include "ui/PopupsLayout.h"

#include "art/CoinArt.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "ui/DailyLayouts.h"
#include "ui/EffectUI.h"
#include "ui/LocalizationWrapper.h"
#include "ui/Screens.h"
#include "ui/UiBuild.h"
#include "core/LocalizationWrapper.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace Kelvo::PopupsLayout {
namespace {

using engine::Color;
using engine::Vector2;
using UiBuild::Node;
using UiBuild::Rect;
using UiBuild::Shape;

using namespace UiBuild::Glyph;

// Dark ink for words that stand straight on a popup's body, set over the colour their text style
// brings.
const Color INK = Color::FromHex("#3A2E5C");

// Makes one effect per action, since an effect holds a single action: showing eases out and hiding
// eases in, each over 0.25 s. The canvas group is what they fade, so the frame and all its
// children go together.
void AddFade(engine::SceneObject* o) {
    o->AddComponent<engine::CanvasGroup>();
    for (auto action : {EffectUI::ActionType::SHOW, EffectUI::ActionType::HIDE}) {
        auto* e = o->AddComponent<EffectUI>();
        e->action = action;
        e->effect = EffectUI::EffectType::GROUP_CANVAS_FADE;
        e->ease = action == EffectUI::ActionType::SHOW ? engine::Ease::OutQuad : engine::Ease::InQuad;
        e->time = 0.25f;
    }
}

/// A hidden screen under `root` with the popup frame; its content goes into parts.body.
template <class T> T* Framed(engine::SceneObject* root, const char* name, const char* title, Vector2 size,
                             UiBuild::PopupParts& parts) {
    // The node is created inactive, which keeps a new screen hidden until something shows it.
    // `parts` is overwritten whole, so body, close and title can be read once this returns, not
    // before.
    auto* o = Node(name, root, false);
    auto* screen = o->AddComponent<T>();
    AddFade(o);
    parts = UiBuild::PopupFrame(o, title, size);
    return screen;
}

/// A popup's words may break into lines.
engine::Text* Words(engine::SceneObject* parent, const std::string& name, const std::string& text, const std::string& style,
                    Vector2 anchor, Vector2 size, Vector2 at) {
    // The final true turns wrapping on. Callers that need one line, or their own line breaks, set
    // wrap to false on the returned text.
    return UiBuild::PlacedLabel(parent, name, text, style, anchor, size, at, true);
}

/// A popup's buttons stand on the bottom edge of its body.
engine::Button* PlacedButton(engine::SceneObject* parent, const std::string& name, const std::string& style,
                             const std::string& caption, Vector2 size, Vector2 at) {
    // With the anchor on the bottom edge, y is the height of the button's centre above it: a
    // 160-high button at y 260 covers 180 to 340. Keep that in mind when stacking two of them.
    return UiBuild::PlacedButton(parent, name, style, caption, {0.5f, 0}, size, at);
}

/// The small "AD" badge in a button's top-left corner: this one plays an advertisement.
void AdBadge(engine::Button* button) {
    // The badge is a child of the button, so it moves and hides with it. Its centre is 20 right of
    // and 4 below the corner, so at 110x62 it sticks out 35 to the left and 35 above.
    auto* ads = Node("Ads", &button->sceneObject());
    Rect(ads).Place({0, 1}, {110, 62}, {20, -4});
    UiBuild::Panel(ads, "Badge.Ads");
    Words(ads, "Text", std::string("AD ") + PLAY, "Text.BadgeAds", {0.5f, 0.5f}, {94, 50}, {0, 0})->minFontSize = 15;
}

/// Light rays behind a prize, so it reads as something won.
void Glow(engine::SceneObject* parent, Vector2 at, float size) {
    // The wide faint disc goes first and the brighter one, 74% of its size, on top. Call this
    // before drawing the prize, or the rays would cover it.
    Shape(parent, "GlowOuter", {0.5f, 1}, {size, size}, at, Color{1, 0.93f, 0.6f, 0.45f}, 0, engine::ImageShape::Circle);
    Shape(parent, "GlowInner", {0.5f, 1}, {size * 0.74f, size * 0.74f}, at,
          Color{1, 0.97f, 0.8f, 0.85f}, 0, engine::ImageShape::Circle);
}

/// A bonus level's badge: a screw head on a purple medal with stars round it.
void DrawBossIcon(engine::Image* medal) {
    // Dresses an image the caller has already placed. The offsets below are fixed numbers fitted
    // to a medal 360 across and do not scale with it.
    medal->shape = engine::ImageShape::Circle;
    medal->color = Color::FromHex("#8E5CF5");
    medal->lipColor = Color::FromHex("#5E36B8");
    medal->lipHeight = 14;
    medal->outlineColor = Color::White();
    medal->outlineWidth = 10;
    medal->gloss = 0.2f;
    medal->shadow = {Color{0, 0, 0, 0.3f}, {0, -10}, 14};
    engine::SceneObject* o = &medal->sceneObject();
    // The shaft is made before the head so that the head hides its top: the shaft reaches up to
    // -3, the head down to -65.
    auto* shaft = Shape(o, "Shaft", {0.5f, 0.5f}, {62, 150}, {0, -78}, Color::FromHex("#AEB8C8"), 12);
    // Threads sit at 10, -20 and -50 from the shaft's centre. They are 80 wide on a 62-wide shaft,
    // so each shows 9 past either side.
    for (int i = 0; i < 3; ++i)
        Shape(&shaft->sceneObject(), "Thread" + std::to_string(i), {0.5f, 0.5f}, {80, 14}, {0, 10.f - i * 30.f},
              Color::FromHex("#8893A6"), 7);
    auto* head = Shape(o, "Head", {0.5f, 0.5f}, {190, 190}, {0, 30}, Color::FromHex("#E6EBF2"), 0, engine::ImageShape::Circle);
    head->lipColor = Color::FromHex("#9EA9BB");
    head->lipHeight = 12;
    head->gloss = 0.3f;
    Shape(&head->sceneObject(), "SlotA", {0.5f, 0.5f}, {120, 26}, {0, 4}, Color::FromHex("#6B7488"), 13);
    Shape(&head->sceneObject(), "SlotB", {0.5f, 0.5f}, {26, 120}, {0, 4}, Color::FromHex("#6B7488"), 13);
    // The stars ride on the medal's rim: (150, 100) is about 180 from the centre, which is the
    // radius. They share one name, so a lookup by name can't tell them apart.
    for (auto [x, y] : {std::pair{-150.f, 100.f}, {150.f, 100.f}, {0.f, 176.f}}) {
        auto* star = Words(o, "Star", STAR, "Text.Flash", {0.5f, 0.5f}, {90, 90}, {x, y});
        star->color = Color::FromHex("#FFC83A");
    }
}

/// A special level in the drawing: a glass tube of three balls, with a star.
engine::SceneObject* DrawSpecialFallback(engine::SceneObject* parent, Vector2 at) {
    // Everything hangs on this one node, and it is what gets returned, so the screen can switch
    // the whole drawing off in one go.
    auto* art = Node("IconFallback", parent);
    Rect(art).Place({0.5f, 1}, {380, 380}, at);
    auto* medal = Shape(art, "Medal", {0.5f, 0.5f}, {360, 360}, {0, 0}, Color::FromHex("#36B37E"), 0,
                        engine::ImageShape::Circle);
    medal->lipColor = Color::FromHex("#218A5E");
    medal->lipHeight = 14;
    medal->outlineColor = Color::White();
    medal->outlineWidth = 10;
    medal->gloss = 0.2f;
    medal->shadow = {Color{0, 0, 0, 0.3f}, {0, -10}, 14};
    auto* glass = Shape(art, "Tube", {0.5f, 0.5f}, {120, 250}, {0, -6}, Color{1, 1, 1, 0.55f}, 56);
    glass->outlineColor = Color::White();
    glass->outlineWidth = 6;
    const char* colours[] = {"#FF5E62", "#FFC83A", "#4A8BFF"};
    // The loop count and the colour table must stay the same length. A step of 74 with balls 88
    // across makes neighbours overlap by 14.
    for (int i = 0; i < 3; ++i) {
        auto* ball = Shape(&glass->sceneObject(), "Ball" + std::to_string(i), {0.5f, 0}, {88, 88}, {0, 14.f + i * 74.f},
                           Color::FromHex(colours[i]), 0, engine::ImageShape::Circle);
        ball->gloss = 0.35f;
    }
    auto* star = Words(art, "Star", STAR, "Text.Flash", {0.5f, 0.5f}, {110, 110}, {120, 120});
    star->color = Color::FromHex("#FFC83A");
    return art;
}

/// The gift itself, large: body, lid, ribbon and bow.
void DrawGift(engine::SceneObject* parent, Vector2 at) {
    auto* art = Node("Gift", parent);
    Rect(art).Place({0.5f, 1}, {340, 320}, at);
    const Color red = Color::FromHex("#FF5E62"), redDark = Color::FromHex("#D9434B"), gold = Color::FromHex("#FFC83A");
    auto* body = Shape(art, "Body", {0.5f, 0.5f}, {250, 180}, {0, -50}, red, 26);
    body->lipColor = redDark;
    body->lipHeight = 14;
    body->shadow = {Color{0, 0, 0, 0.25f}, {0, -10}, 12};
    // The order of the pieces matters from here: the lid overlaps the top of the body, and the
    // ribbon, made after both, runs over them from -139 to 111.
    auto* lid = Shape(art, "Lid", {0.5f, 0.5f}, {292, 78}, {0, 64}, redDark, 22);
    lid->gloss = 0.25f;
    Shape(art, "RibbonV", {0.5f, 0.5f}, {56, 250}, {0, -14}, gold, 10);
    // The two loops are 92 wide and centred 46 either side of the middle, so they just meet there;
    // the knot, made last, covers the join.
    Shape(art, "BowL", {0.5f, 0.5f}, {92, 70}, {-46, 130}, gold, 35);
    Shape(art, "BowR", {0.5f, 0.5f}, {92, 70}, {46, 130}, gold, 35);
    Shape(art, "Knot", {0.5f, 0.5f}, {50, 50}, {0, 122}, Color::FromHex("#F2B92C"), 25);
}

/// A button that reads as a link: no face of its own, a clear image takes the press.
engine::Button* Link(engine::SceneObject* parent, const std::string& name, const std::string& caption, Vector2 anchor,
                     Vector2 size, Vector2 at) {
    auto* o = Node(name, parent);
    Rect(o).Place(anchor, size, at);
    auto* hit = o->AddComponent<engine::Image>();
    // Clear colour hides the image, while Raycast::Stop still lets it catch the pointer. The whole
    // box is therefore pressable, not just the letters.
    hit->color = Color::Clear();
    hit->raycast = engine::Raycast::Stop;
    auto* button = o->AddComponent<engine::Button>();
    // The caption is kept 10 inside the box on each side, and best fit shrinks a long one to stay
    // there: a 380x90 link leaves it 360x70.
    auto* text = Words(o, "Caption", caption, "Text.Body", {0.5f, 0.5f}, {size.x - 20, size.y - 20}, {0, 0});
    text->color = Color::FromHex("#2F5C9E");
    text->bestFit = true;
    return button;
}

/// One row of the settings: a caption on the left and a switch on the right, whose two
/// looks (on and off) are the icons the screen swaps.
engine::Button* SwitchRow(engine::SceneObject* body, const std::string& name, const std::string& glyph,
                          const std::string& caption, float y, engine::Image** iconOn, engine::Image** iconOff) {
    // `y` is the row's centre measured from the top of the body. Both icon pointers are written
    // without a check, so callers must pass real addresses.
    auto* row = Node(name + "Row", body);
    Rect(row).Place({0.5f, 1}, {760, 150}, {0, y});
    UiBuild::Panel(row, "Panel.Inset");
    auto* badge = Shape(row, "Badge", {0, 0.5f}, {104, 104}, {86, 0}, Color::FromHex("#4A8BFF"), 0, engine::ImageShape::Circle);
    badge->lipColor = Color::FromHex("#2D64C8");
    badge->lipHeight = 8;
    Words(&badge->sceneObject(), "Glyph", glyph, "Text.Counter", {0.5f, 0.5f}, {80, 80}, {0, 6});
    auto* label = Words(row, "Caption", caption, "Text.Heading", {0, 0.5f}, {300, 90}, {310, 0});
    label->alignment = engine::TextAnchor::MiddleLeft;

    // The button gets no caption of its own, as each of its two faces carries its own word.
    auto* button = UiBuild::Button(row, name, "Button.Icon", "");
    Rect(&button->sceneObject()).Place({1, 0.5f}, {210, 104}, {-130, 0});
    // Builds one face of the switch. Both faces fill the button at the same spot and neither is
    // hidden here; showing just one is up to the screen.
    auto look = [&](const char* lookName, bool on) {
        auto* face = Shape(&button->sceneObject(), lookName, {0.5f, 0.5f}, {210, 104}, {0, 0},
                           Color::FromHex(on ? "#3CC463" : "#B8C0CE"), 52);
        face->lipColor = Color::FromHex(on ? "#27933F" : "#8C95A6");
        face->lipHeight = 10;
        face->gloss = 0.2f;
        engine::SceneObject* f = &face->sceneObject();
        // The knob sits at the right end for on and at the left for off, with the word in the
        // space left over. On the 210-wide "on" face the word covers 12 to 112 and the knob 120 to
        // 200.
        Shape(f, "Knob", {on ? 1.f : 0.f, 0.5f}, {80, 80}, {on ? -50.f : 50.f, 5}, Color::White(), 0, engine::ImageShape::Circle);
        Words(f, "Text", on ? "ON" : "OFF", "Text.Gift", {on ? 0.f : 1.f, 0.5f}, {100, 50}, {on ? 62.f : -62.f, 5})
            ->fontSize = 36;
        return face;
    };
    *iconOn = look("IconOn", true);
    *iconOff = look("IconOff", false);
    return button;
}

/// A level offer's frame, with the glow behind where its icon goes.
template <class T> T* OfferFrame(engine::SceneObject* root, const char* name, const char* title, UiBuild::PopupParts& p) {
    // Run this before adding the icon, so that the glow ends up behind it. The glow's centre at
    // -240 has to match where the offers put their icons.
    auto* s = Framed<T>(root, name, title, {900, 1160}, p);
    s->btnClose = p.close;
    Glow(p.body, {0, -240}, 470);
    return s;
}

/// Below a level offer's icon: what the level is, and the buttons that answer the offer.
void OfferAnswers(ScreenLevelOffer& s, engine::SceneObject* body, const char* heading, const char* text) {
    // Works on the type the offer screens share, so one function wires both. The texts start below
    // the icon: a 380-high icon centred at -240 ends at -430, and the heading begins at -450.
    Words(body, "Heading", heading, "Text.Heading", {0.5f, 1}, {720, 80}, {0, -490});
    Words(body, "Body", text, "Text.Body", {0.5f, 1}, {720, 70}, {0, -565});
    s.btnPlay = PlacedButton(body, "BtnPlay", "Button.Primary", std::string("Play ") + PLAY, {560, 160}, {0, 260});
    s.btnSkip = PlacedButton(body, "BtnSkip", "Button.Secondary", "Skip", {400, 120}, {0, 90});
}

} // namespace

// Rows are 150 high and 170 apart, at -90, -260 and -430, and the daily buttons are handed the
// next step, -600. The other buttons and links are measured from the bottom edge, so a new row
// needs a taller frame or the two groups will meet.
ScreenSetting* BuildSetting(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    // Room for the language, the daily and statistics buttons and the contact line at the foot.
    auto* s = Framed<ScreenSetting>(root, "ScreenSetting", "Settings", {900, 1560}, p);
    s->btnClose = p.close;
    // One pair of pointers serves both switches. Each SwitchRow call overwrites it, so the icons
    // must be copied into the screen before the next call.
    engine::Image *on = nullptr, *off = nullptr;
    s->btnSound = SwitchRow(p.body, "BtnSound", NOTE, "Sound", -90, &on, &off);
    s->iconSoundOn = on;
    s->iconSoundOff = off;
    s->btnVibrate = SwitchRow(p.body, "BtnVibrate", "\xE2\x89\x8B", "Vibration", -260, &on, &off);
    s->iconVibrateOn = on;
    s->iconVibrateOff = off;
    // The language in force, by its own name; the button opens the picker.
    auto* languageRow = Node("LanguageRow", p.body);
    // Same size and badge as a switch row, but laid out by hand because the button is wider. The
    // caption is cut to 220 to make room: it ends at 380 and the button starts at 400.
    Rect(languageRow).Place({0.5f, 1}, {760, 150}, {0, -430});
    UiBuild::Panel(languageRow, "Panel.Inset");
    auto* globe = Shape(languageRow, "Badge", {0, 0.5f}, {104, 104}, {86, 0}, Color::FromHex("#4A8BFF"), 0,
                        engine::ImageShape::Circle);
    globe->lipColor = Color::FromHex("#2D64C8");
    globe->lipHeight = 8;
    Words(&globe->sceneObject(), "Glyph", "\xE2\x97\x8E", "Text.Counter", {0.5f, 0.5f}, {80, 80}, {0, 6}); // a bullseye
    auto* languageLabel = Words(languageRow, "Caption", "Language", "Text.Heading", {0, 0.5f}, {220, 90}, {270, 0});
    languageLabel->alignment = engine::TextAnchor::MiddleLeft;
    auto* language = UiBuild::Button(languageRow, "BtnLanguage", "Button.Secondary", "");
    Rect(&language->sceneObject()).Place({1, 0.5f}, {340, 110}, {-190, 0});
    auto* languageName = Words(&language->sceneObject(), "Caption", "", "Button.Secondary", {0.5f, 0.5f}, {300, 80}, {0, 6});
    // The button's label and the screen's textLanguage are the same object, empty for now, so a
    // name written through the screen shows on the button.
    language->label = languageName;
    s->btnLanguage = language;
    s->textLanguage = languageName;
    DailyLayouts::AddSettingsButtons(*s, p.body, -600);

    // From here the positions count up from the foot. Restart covers 465 to 615 and Shop 290 to
    // 440, which leaves the space below 290 to the links.
    auto* restart = PlacedButton(p.body, "BtnRestart", "Button.Secondary", std::string(RESTART) + " Restart", {560, 150}, {0, 540});
    s->btnRestart = restart;
    auto* shop = PlacedButton(p.body, "BtnShop", "Button.Gold", "Shop", {560, 150}, {0, 365});
    s->btnShop = shop;
    // Quiet links at the foot: the policy leaves the game for the browser.
    s->btnPrivacyPolicy = Link(p.body, "BtnPrivacyPolicy", "Privacy Policy", {0.5f, 0}, {380, 90}, {-200, 95});
    s->btnPrivacyChoices = Link(p.body, "BtnPrivacyChoices", "Privacy choices", {0.5f, 0}, {380, 90}, {200, 95});
    // Support, on a line of its own above them: it leaves the game for the mail client.
    s->btnContactUs = Link(p.body, "BtnContactUs", "Contact us", {0.5f, 0},
                           {380, 90}, {0, 190});
    return s;
}

// The frame grows with the list: 300 for the title and margins plus 156 for each language. Ten
// languages give 1860, about what a 1920-high canvas holds.
ScreenLanguage* BuildLanguage(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    const auto& languages = LocalizationWrapper::Languages();
    const float rowH = 130, gap = 26;
    const float height = 300 + languages.size() * (rowH + gap);
    auto* s = Framed<ScreenLanguage>(root, "ScreenLanguage", "Language", {820, height}, p);
    s->btnClose = p.close;
    for (size_t i = 0; i < languages.size(); ++i) {
        auto* b = UiBuild::Button(p.body, "Btn_" + languages[i].code, "Button.Secondary", "");
        // The first button's top edge is 40 below the body's top, so the centres run -105, -261,
        // -417 and so on, one row and one gap apart.
        Rect(&b->sceneObject()).Place({0.5f, 1}, {600, rowH}, {0, -(40 + rowH * 0.5f + i * (rowH + gap))});
        // Each language by its own name, in every language.
        auto* name = Words(&b->sceneObject(), "Caption", "", "Button.Secondary", {0.5f, 0.5f}, {540, 100}, {0, 8});
        LocalizationWrapper::Verbatim(name, languages[i].nativeName);
        b->label = name;
        // The code is stored next to its button, so a press can be traced to a language without
        // relying on list order or on the caption.
        s->choices.push_back({languages[i].code, engine::Ref<engine::Button>(b)});
    }
    return s;
}

ScreenGiftBox* BuildGiftBox(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* s = Framed<ScreenGiftBox>(root, "ScreenGiftBox", "Gift Box", {900, 1180}, p);
    // The gift closes its screen itself, once paid.
    p.close->sceneObject().SetActive(false);
    // The counter hangs on the screen object rather than in the popup's body. Its coin is kept
    // because the coin path below ends there.
    const UiBuild::GoldCounterParts counter = UiBuild::GoldCounter(&s->sceneObject());
    s->textPlayerGold = counter.gold;
    engine::RectTransform* coin = counter.coin;

    Glow(p.body, {0, -230}, 440);
    DrawGift(p.body, {0, -240});
    Words(p.body, "Heading", "Three tubes sorted!", "Text.Heading", {0.5f, 1}, {700, 80}, {0, -470});
    auto* amountBack = Node("Amount", p.body);
    Rect(amountBack).Place({0.5f, 1}, {380, 120}, {0, -580});
    UiBuild::Panel(amountBack, "Panel.Inset");
    auto* amount = Words(amountBack, "TextGoldNormal", "", "Text.Title", {0.5f, 0.5f}, {340, 100}, {0, 0});
    // The amount is filled in later; without wrapping, a long number stays on one line.
    amount->wrap = false;
    s->textGoldNormal = amount;

    // The doubled claim carries the AD badge and the plain one does not. They cover 180 to 340 and
    // 30 to 160, so neither can grow much without touching the other.
    auto* x2 = PlacedButton(p.body, "BtnClaimX2", "Button.Gold", "Claim x2", {560, 160}, {0, 260});
    AdBadge(x2);
    s->btnClaimX2 = x2;
    s->btnClaimNormal = PlacedButton(p.body, "BtnClaimNormal", "Button.Secondary", "Claim", {420, 130}, {0, 95});

    // Wired last because it needs both ends: coins leave from the amount's panel and arrive at the
    // counter's coin. It keeps pointers to both rects, so those objects must outlive it.
    auto* path = s->sceneObject().AddComponent<EffectCoinSetup>();
    path->coinMoveFrom = &Rect(amountBack);
    path->coinMoveTo = coin;
    s->effectCoinSetup = path;
    return s;
}

ScreenSpecialLevel* BuildSpecialLevel(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* s = OfferFrame<ScreenSpecialLevel>(root, "ScreenSpecialLevel", "Special Level", p);
    // The drawing and the level's own icon share one centre, -240. The drawing is visible from the
    // start and the icon's node begins inactive, so a level without an icon needs no extra step.
    s->iconFallback = DrawSpecialFallback(p.body, {0, -240});
    // The level's own icon, when it has one, takes the fallback's place at its native size.
    auto* icon = Node("IconLevel", p.body, false);
    Rect(icon).Place({0.5f, 1}, {380, 380}, {0, -240});
    s->iconLevel = icon->AddComponent<engine::Image>();
    OfferAnswers(*s, p.body, "A hand-made puzzle!", "Sort it in your own time.");
    return s;
}

// Unlike the special level there is no fallback: the medal is drawn straight onto the iconLevel
// image, which is visible at once. Its 360 size is the one the badge's fixed offsets are fitted
// to.
ScreenBossLevel* BuildBossLevel(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* s = OfferFrame<ScreenBossLevel>(root, "ScreenBossLevel", "Bonus Level", p);
    auto* icon = Node("IconLevel", p.body);
    Rect(icon).Place({0.5f, 1}, {360, 360}, {0, -240});
    auto* medal = icon->AddComponent<engine::Image>();
    DrawBossIcon(medal);
    s->iconLevel = medal;
    OfferAnswers(*s, p.body, "A screw puzzle awaits!", "Put every screw in a hole of its size.");
    return s;
}

// The title and the question are both handed to the screen, so the words given here are starting
// values it can replace.
ScreenConfirm* BuildConfirm(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* s = Framed<ScreenConfirm>(root, "ScreenConfirm", "Quit Level?", {860, 760}, p);
    s->btnClose = p.close;
    s->textTitle = p.title;
    auto* text = Words(p.body, "TextContent", "Leave this bonus level?\nIt will be skipped.", "Text.Heading", {0.5f, 1},
                       {700, 220}, {0, -140});
    text->color = INK;
    // With wrapping off, lines break just where the text has a newline, so a replacement must
    // bring its own and keep each line within about 700.
    text->wrap = false;
    s->textContent = text;
    auto* yes = UiBuild::Button(p.body, "BtnYes", "Button.Danger", "Yes");
    // Two 300-wide buttons centred 170 either side of the middle leave a gap of 40.
    Rect(&yes->sceneObject()).Place({0.5f, 0}, {300, 150}, {-170, 105});
    s->btnYes = yes;
    auto* no = UiBuild::Button(p.body, "BtnNo", "Button.Primary", "No");
    Rect(&no->sceneObject()).Place({0.5f, 0}, {300, 150}, {170, 105});
    s->btnNo = no;
    return s;
}

// The state line starts empty for the screen to fill. It and the explanation use best fit, so
// longer wording shrinks into its box instead of running into what lies below.
ScreenPrivacyChoices* BuildPrivacyChoices(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* s = Framed<ScreenPrivacyChoices>(root, "ScreenPrivacyChoices", "Privacy", {900, 1100}, p);
    s->btnClose = p.close;
    auto* state = Words(p.body, "TextState", "", "Text.Heading", {0.5f, 1}, {760, 150}, {0, -140});
    state->color = INK;
    state->bestFit = true;
    s->textState = state;
    Words(p.body, "TextBody",
          "Accept lets us and our ad partners use data from this device to show ads that suit you, measure them and "
          "improve the game. Decline keeps ads that are not personalised and shares nothing.",
          "Text.Body", {0.5f, 1}, {760, 280}, {0, -380})
        ->bestFit = true;
    s->btnPrivacyPolicy = Link(p.body, "BtnPrivacyPolicy", "Read our Privacy Policy", {0.5f, 0}, {600, 90}, {0, 290});
    // The two answers side by side, of one size and weight.
    s->btnDecline = PlacedButton(p.body, "BtnDecline", "Button.Secondary", "Decline", {360, 150}, {-195, 105});
    // Both answers are 360x150 and 195 from the middle, which leaves 30 between them. Change the
    // size or offset of one and the other has to follow.
    s->btnAccept = PlacedButton(p.body, "BtnAccept", "Button.Primary", "Accept", {360, 150}, {195, 105});
    return s;
}

} // namespace Kelvo::PopupsLayout
