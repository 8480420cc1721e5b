#pragma once
// The one look of every screen: palette, corner radii, font sizes, shadows and
// named styles ("Button.Primary", "Panel.Popup"...), authored once in
// assets/config/ui_theme.json. Widgets resolve a style into a UiStyle when
// they are made (or when the theme changes), never by name per frame.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class ImageShape { Rect, RoundRect, Circle };

struct UiShadow {
    Color color = Color::Clear();
    Vector2 offset;  ///< canvas units, y up
    float blur = 0;  ///< canvas units the shadow spreads beyond the shape
};

/// Colours of one state of a style.
struct UiLook {
    Color fill = Color::White();
    Color lip = Color::Clear();   ///< the darker base a raised face stands on
    Color outline = Color::Clear();
    Color text = Color::White();
};

struct UiStyle {
    std::string name;
    UiLook normal, pressed, disabled;
    ImageShape shape = ImageShape::RoundRect;
    float radius = 0;
    float lipHeight = 0;
    float outlineWidth = 0;
    float gloss = 0;       ///< opacity of the light band over the top of the face
    UiShadow shadow;
    float fontSize = 48;
    bool bold = true;
    Color textShadow = Color::Clear();
    /// Where its text is read: on its own face when it names both a fill and a
    /// text colour (a button's caption), or on the face of the style named by
    /// "on" (a label over a panel). Either is held to the contrast rule.
    bool textOnOwnFace = false;
    std::string textOn;
};

/// The WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black on
/// white). Alpha is ignored: blend a translucent colour over its backdrop first.
float ContrastRatio(Color a, Color b);

class UiTheme {
public:
    /// The theme in force; loaded from the assets on first use.
    static const UiTheme& Current();
    /// Reads a theme file (relative to the assets folder). A missing or malformed file logs an
    /// error and keeps the built-in defaults. Bumps version().
    static void Load(const std::string& path = "config/ui_theme.json");
    static uint64_t version();
    /// A skin: while one is on, a style named "SKIN/NAME" in the file stands in for NAME
    /// wherever NAME is asked for (a game scene sets its own before building its screens).
    /// Empty: none. Bumps version(), so buttons take their skin's style.
    static void SetSkin(const std::string& skin);
    static const std::string& skin();

    /// A palette colour; unknown names give magenta, so they show.
    Color Palette(const std::string& name) const;
    float FontSize(const std::string& name) const;
    float Radius(const std::string& name) const;
    /// A named style; an unknown name logs once and gives a plain white style.
    const UiStyle& Style(const std::string& name) const;
    bool HasStyle(const std::string& name) const { return m_Styles.count(name) != 0; }

    /// The least contrast a style's text may have on the face it is read on
    /// (WCAG AA for body text). Disabled looks are exempt, as WCAG has it.
    static constexpr float MIN_TEXT_CONTRAST = 4.5f;
    /// "style look" for every text colour that fell below MIN_TEXT_CONTRAST
    /// when the theme was read; each was replaced, and logged.
    const std::vector<std::string>& unreadableText() const { return m_UnreadableText; }

    std::map<std::string, Color> palette;
    std::map<std::string, float> fontSizes;
    std::map<std::string, float> radii;
    std::string fontFace = "bold";
    /// A one-line text too wide for its box shrinks down to this share of its size;
    /// past it, it breaks into lines (and shrinks on, to the text's own least size).
    float textShrinkBeforeWrap = 0.8f;

private:
    static void Read(const nlohmann::ordered_json& json, UiTheme& into, const std::string& path);
    /// Holds every text colour to MIN_TEXT_CONTRAST on its face: one that falls
    /// below is drawn in the palette's "textDark" or "textLight" instead,
    /// whichever reads better there.
    void KeepTextReadable();

    std::map<std::string, UiStyle> m_Styles;
    mutable std::map<std::string, UiStyle> m_Missing;
    std::vector<std::string> m_UnreadableText;
    friend struct ThemeLoader;
};

} // namespace engine
