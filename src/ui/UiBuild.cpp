#include "ui/UiBuild.h"

#include "art/CoinArt.h"
#include "core/LocalizationWrapper.h"
#include "effects/PlayerGoldUI.h"
#include "ui/ProgressBarUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace Kelvo::UiBuild {
namespace {

engine::Image* Paint(engine::SceneObject* o, engine::Color color, float radius, engine::ImageShape shape) {
    auto* img = o->AddComponent<engine::Image>();
    img->shape = radius > 0 || shape != engine::ImageShape::RoundRect ? shape : engine::ImageShape::Rect;
    img->cornerRadius = radius;
    img->color = color;
    return img;
}

} // namespace

engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent, bool active) {
    auto* o = engine::SceneObject::Create(name, parent ? &parent->transform() : nullptr, active);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::RectTransform& Rect(engine::SceneObject* object) { return *object->GetComponent<engine::RectTransform>(); }

engine::Image* Panel(engine::SceneObject* object, const std::string& style) {
    auto* img = object->AddComponent<engine::Image>();
    img->ApplyStyle(engine::UiTheme::Current().Style(style));
    return img;
}

engine::Text* Label(engine::SceneObject* parent, const std::string& name, const std::string& text,
                    const std::string& style) {
    auto* o = Node(name, parent);
    auto* t = o->AddComponent<engine::Text>();
    const engine::UiStyle& s = engine::UiTheme::Current().Style(style);
    t->ApplyStyle(s, s.normal);
    LocalizationWrapper::Caption(t, text);
    return t;
}

engine::Button* Button(engine::SceneObject* parent, const std::string& name, const std::string& style,
                       const std::string& caption) {
    auto* o = Node(name, parent);
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<engine::Button>();
    if (!caption.empty()) {
        auto* t = Label(o, "Caption", caption, style);
        // The caption sits on the face, above the lip.
        const engine::UiStyle& s = engine::UiTheme::Current().Style(style);
        Rect(&t->sceneObject()).Stretch(24, s.lipHeight, 24, 0);
        t->bestFit = true;
        b->label = t;
    }
    b->SetStyle(style);
    return b;
}

engine::Image* Shape(engine::SceneObject* parent, const std::string& name, engine::Color color, float radius,
                     engine::ImageShape shape) {
    return Paint(Node(name, parent), color, radius, shape);
}

engine::Image* Shape(engine::SceneObject* parent, const std::string& name, engine::Vector2 anchor,
                     engine::Vector2 size, engine::Vector2 at, engine::Color color, float radius,
                     engine::ImageShape shape) {
    auto* o = Node(name, parent);
    Rect(o).Place(anchor, size, at);
    return Paint(o, color, radius, shape);
}

engine::Text* PlacedLabel(engine::SceneObject* parent, const std::string& name, const std::string& text,
                          const std::string& style, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 at,
                          bool wrap) {
    auto* t = Label(parent, name, text, style);
    Rect(&t->sceneObject()).Place(anchor, size, at);
    t->wrap = wrap;
    t->bestFit = true;
    return t;
}

engine::Button* PlacedButton(engine::SceneObject* parent, const std::string& name, const std::string& style,
                             const std::string& caption, engine::Vector2 anchor, engine::Vector2 size,
                             engine::Vector2 at) {
    auto* b = Button(parent, name, style, caption);
    Rect(&b->sceneObject()).Place(anchor, size, at);
    return b;
}

engine::Button* IconButton(engine::SceneObject* parent, const std::string& name, const std::string& glyph) {
    auto* b = Button(parent, name, "Button.HudIcon", "");
    const engine::UiStyle& s = engine::UiTheme::Current().Style("Button.HudIcon");
    auto* t = Label(&b->sceneObject(), "Glyph", glyph, "Button.HudIcon");
    Rect(&t->sceneObject()).Stretch(0, s.lipHeight, 0, 0);
    b->label = t;
    return b;
}

ProgressBarUI* ProgressBar(engine::SceneObject* object, float inset) {
    Panel(object, "Progress.Back");
    auto* progress = object->AddComponent<ProgressBarUI>();
    auto* fillObject = Node("Fill", object);
    Rect(fillObject).Stretch(inset, inset, inset, inset);
    auto* fill = Panel(fillObject, "Progress.Fill");
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    progress->imageFill = fill;
    return progress;
}

GoldCounterParts GoldCounter(engine::SceneObject* screen) {
    auto* counter = Node("GoldCounter", screen);
    Rect(counter).Place({0, 1}, {200, 88}, {84, -54}, {0, 1});
    counter->AddComponent<engine::SafeArea>();
    Panel(counter, "Panel.Counter");
    auto* icon = Node("Icon", counter);
    Rect(icon).Place({0, 0.5f}, {108, 108}, {4, 0});
    auto* img = icon->AddComponent<engine::Image>();
    img->sprite = Art::CoinArt::Coin();
    img->preserveAspect = true;
    auto* text = Label(counter, "TextGold", "0", "Text.Counter");
    Rect(&text->sceneObject()).Stretch(60, 4, 18, 0);
    text->wrap = false;
    text->bestFit = true;
    auto* gold = counter->AddComponent<PlayerGoldUI>();
    gold->textGold = text;
    return {gold, &Rect(icon)};
}

PopupParts PopupFrame(engine::SceneObject* screen, const std::string& title, engine::Vector2 size) {
    PopupParts p;
    p.black = Node("BlackPanel", screen);
    Panel(p.black, "Dimmer")->raycast = engine::Raycast::Stop;

    p.main = Node("MainPanel", screen);
    Rect(p.main).Place({0.5f, 0.5f}, size);
    p.main->AddComponent<engine::SafeArea>();
    auto* fit = p.main->AddComponent<engine::AspectRatioFitter>();
    fit->aspectMode = engine::AspectRatioFitter::Mode::None;
    fit->aspectRatio = size.x / size.y;
    Panel(p.main, "Panel.Popup")->raycast = engine::Raycast::Stop;

    const engine::UiTheme& theme = engine::UiTheme::Current();
    float ribbonH = theme.Radius("ribbonHeight") > 0 ? theme.Radius("ribbonHeight") : 150;
    auto* ribbon = Node("Header", p.main);
    Rect(ribbon).Place({0.5f, 1}, {size.x * 0.78f, ribbonH}, {0, 0});
    Panel(ribbon, "Panel.Header");
    p.title = Label(ribbon, "Title", title, "Text.Header");
    Rect(&p.title->sceneObject()).Stretch(40, theme.Style("Panel.Header").lipHeight, 40, 0);
    p.title->bestFit = true;

    float closeSize = 120;
    p.close = Button(p.main, "BtnClose", "Button.Close", "");
    Rect(&p.close->sceneObject()).Place({1, 1}, {closeSize, closeSize}, {-30, -30});
    auto* cross = Label(&p.close->sceneObject(), "Cross", "\xC3\x97", "Text.Close");
    Rect(&cross->sceneObject()).Stretch(0, theme.Style("Button.Close").lipHeight + 4, 0, 0);
    p.close->label = cross;

    p.body = Node("Body", p.main);
    Rect(p.body).Stretch(50, 60, 50, ribbonH * 0.5f + 50);
    return p;
}

} // namespace Kelvo::UiBuild
