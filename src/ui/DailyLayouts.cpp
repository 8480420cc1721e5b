#include "ui/DailyLayouts.h"

#include "data/PlayerSecret.h"
#include "ui/EffectUI.h"
#include "ui/ScreenDaily.h"
#include "ui/ScreenSetting.h"
#include "ui/ScreenStats.h"
#include "ui/UiBuild.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kelvo::DailyLayouts {
namespace {

using engine::Color;
using engine::Vector2;
using UiBuild::Node;
using UiBuild::Rect;

const Color INK = Color::FromHex("#3A2E5C");

template <class T> T* Framed(engine::SceneObject* root, const char* name, const char* title, Vector2 size,
                             UiBuild::PopupParts& parts) {
    auto* o = Node(name, root, false);
    auto* screen = o->AddComponent<T>();
    o->AddComponent<engine::CanvasGroup>();
    for (auto action : {EffectUI::ActionType::SHOW, EffectUI::ActionType::HIDE}) {
        auto* e = o->AddComponent<EffectUI>();
        e->action = action;
        e->effect = EffectUI::EffectType::GROUP_CANVAS_FADE;
        e->ease = action == EffectUI::ActionType::SHOW ? engine::Ease::OutQuad : engine::Ease::InQuad;
        e->time = 0.25f;
    }
    parts = UiBuild::PopupFrame(o, title, size);
    return screen;
}

engine::Text* Line(engine::SceneObject* parent, const std::string& name, const std::string& text, const std::string& style,
                   Vector2 size, float y) {
    auto* t = UiBuild::PlacedLabel(parent, name, text, style, {0.5f, 1}, size, {0, y});
    t->wrap = false;
    t->bestFit = true;
    return t;
}

/// A calendar leaf with the day's star: the daily puzzle at a glance.
void DrawCalendar(engine::SceneObject* parent, Vector2 at) {
    auto* leaf = UiBuild::Shape(parent, "Calendar", {0.5f, 1}, {260, 250}, at, Color::White(), 30);
    leaf->outlineColor = Color::FromHex("#4A8BFF");
    leaf->outlineWidth = 8;
    leaf->shadow = {Color{0, 0, 0, 0.25f}, {0, -8}, 12};
    engine::SceneObject* o = &leaf->sceneObject();
    UiBuild::Shape(o, "Band", {0.5f, 1}, {260, 70}, {0, -35}, Color::FromHex("#4A8BFF"), 26);
    auto* star = UiBuild::PlacedLabel(o, "Star", UiBuild::Glyph::STAR, "Text.Title", {0.5f, 0.5f}, {150, 150}, {0, -30});
    star->color = Color::FromHex("#FFC83A");
}

} // namespace

ScreenDaily* BuildDaily(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* s = Framed<ScreenDaily>(root, "ScreenDaily", "Daily Puzzle", {900, 1160}, p);
    s->btnClose = p.close;
    DrawCalendar(p.body, {0, -150});
    s->textDate = Line(p.body, "TextDate", "2027-01-05", "Text.Title", {760, 110}, -420);
    s->textPar = Line(p.body, "TextPar", "", "Text.Heading", {760, 80}, -525);
    s->textPar->color = INK;
    s->textStreak = Line(p.body, "TextStreak", "", "Text.Body", {760, 70}, -605);
    s->textPrize = Line(p.body, "TextPrize", "", "Text.Body", {760, 70}, -680);
    auto* play = UiBuild::PlacedButton(p.body, "BtnPlay", "Button.Primary", "Play", {0.5f, 0}, {560, 160}, {0, 120});
    s->btnPlay = play;
    s->textPlay = play->GetComponentInChildren<engine::Text>(true);
    return s;
}

ScreenStats* BuildStats(engine::SceneObject* root) {
    UiBuild::PopupParts p;
    auto* s = Framed<ScreenStats>(root, "ScreenStats", "Statistics", {900, 1260}, p);
    s->btnClose = p.close;
    const auto rows = ScreenStats::Rows(PlayerSecret(), std::nullopt);
    const float pitch = 118;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = -70 - pitch * static_cast<float>(i);
        auto* row = Node("Row" + std::to_string(i), p.body);
        Rect(row).Place({0.5f, 1}, {760, 100}, {0, y});
        UiBuild::Panel(row, "Panel.Inset");
        auto* caption = UiBuild::PlacedLabel(row, "Caption", rows[i].first, "Text.Body", {0, 0.5f}, {500, 70}, {280, 0});
        caption->alignment = engine::TextAnchor::MiddleLeft;
        caption->wrap = false;
        caption->bestFit = true;
        caption->color = INK;
        auto* value = UiBuild::PlacedLabel(row, "Value", rows[i].second, "Text.Heading", {1, 0.5f}, {200, 80}, {-130, 0});
        value->alignment = engine::TextAnchor::MiddleRight;
        value->wrap = false;
        value->bestFit = true;
        value->color = INK;
        s->textValues.emplace_back(value);
    }
    return s;
}

void AddSettingsButtons(ScreenSetting& settings, engine::SceneObject* body, float y) {
    auto* row = Node("DailyRow", body);
    Rect(row).Place({0.5f, 1}, {760, 130}, {0, y});
    settings.btnDaily = UiBuild::PlacedButton(row, "BtnDaily", "Button.Primary", "Daily Puzzle", {0, 0.5f}, {370, 130}, {185, 0});
    settings.btnStats = UiBuild::PlacedButton(row, "BtnStats", "Button.Secondary", "Statistics", {1, 0.5f}, {370, 130}, {-185, 0});
}

} // namespace Kelvo::DailyLayouts
