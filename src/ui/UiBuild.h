#pragma once
// Small builders for themed widgets, so every screen is put together from the
// same parts: panels, labels, buttons and the popup frame.
#include "engine/core/Math.h"
#include "engine/ui/Theme.h"

#include <string>

namespace engine {
class SceneObject;
class Transform;
class Image;
class Text;
class Button;
class RectTransform;
} // namespace engine

namespace Kelvo {
class PlayerGoldUI;
class ProgressBarUI;
}

namespace Kelvo::UiBuild {

/// The symbols drawn on buttons and badges, from the UI font.
namespace Glyph {
inline constexpr const char* PLAY = "\xE2\x96\xB6";
inline constexpr const char* STAR = "\xE2\x98\x85";
inline constexpr const char* NOTE = "\xE2\x99\xAA";
inline constexpr const char* RESTART = "\xE2\x86\xBB";
inline constexpr const char* BACK = "\xE2\x86\xA9";
inline constexpr const char* CHECK = "\xE2\x9C\x93";
inline constexpr const char* GEAR = "\xE2\x9A\x99";
inline constexpr const char* UNDO = "\xE2\x86\xB6";    ///< anticlockwise arrow
inline constexpr const char* SHUFFLE = "\xE2\x87\x84"; ///< arrows both ways
} // namespace Glyph

/// An empty widget object (a RectTransform stretched over its parent).
engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent, bool active = true);
engine::RectTransform& Rect(engine::SceneObject* object);
/// An image in a theme style ("Panel.Popup"...).
engine::Image* Panel(engine::SceneObject* object, const std::string& style);
/// A label in a theme style ("Text.Title"...), stretched over its object.
engine::Text* Label(engine::SceneObject* parent, const std::string& name, const std::string& text,
                    const std::string& style);
/// A themed button with a caption (empty: none) filling the object.
engine::Button* Button(engine::SceneObject* parent, const std::string& name, const std::string& style,
                       const std::string& caption);

/// A flat drawn shape filling a new object; a round rectangle with no radius is a plain one.
engine::Image* Shape(engine::SceneObject* parent, const std::string& name, engine::Color color, float radius,
                     engine::ImageShape shape = engine::ImageShape::RoundRect);
/// The same, of `size` canvas units at `at` from `anchor` in its parent.
engine::Image* Shape(engine::SceneObject* parent, const std::string& name, engine::Vector2 anchor,
                     engine::Vector2 size, engine::Vector2 at, engine::Color color, float radius,
                     engine::ImageShape shape = engine::ImageShape::RoundRect);
/// A label placed like Shape, its text shrunk to fit; on one line unless `wrap`.
engine::Text* PlacedLabel(engine::SceneObject* parent, const std::string& name, const std::string& text,
                          const std::string& style, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 at,
                          bool wrap = false);
/// A themed button placed like Shape.
engine::Button* PlacedButton(engine::SceneObject* parent, const std::string& name, const std::string& style,
                             const std::string& caption, engine::Vector2 anchor, engine::Vector2 size,
                             engine::Vector2 at);
/// A round HUD button with a glyph on it, filling the object.
engine::Button* IconButton(engine::SceneObject* parent, const std::string& name, const std::string& glyph);

/// A progress bar over the whole object: the themed track, and the fill `inset` canvas
/// units inside it, empty.
ProgressBarUI* ProgressBar(engine::SceneObject* object, float inset);

/// The gold pill in the screen's top-left corner, where the in-game screen has it, so
/// coins fly where the eye expects.
struct GoldCounterParts {
    PlayerGoldUI* gold = nullptr;
    engine::RectTransform* coin = nullptr; ///< where payouts fly to
};
GoldCounterParts GoldCounter(engine::SceneObject* screen);

/// The parts of a popup made by PopupFrame.
struct PopupParts {
    engine::SceneObject* black = nullptr;   ///< the dimmer; it takes presses so the board below stays still
    engine::SceneObject* main = nullptr;    ///< the body that pops in and out
    engine::SceneObject* body = nullptr;    ///< where the popup's own content goes
    engine::Button* close = nullptr;
    engine::Text* title = nullptr;
};
/// Dimmer, framed body of `size` canvas units with a title ribbon and a close button.
PopupParts PopupFrame(engine::SceneObject* screen, const std::string& title, engine::Vector2 size);

} // namespace Kelvo::UiBuild
