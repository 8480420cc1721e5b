#pragma once
// The one door for the words a player reads. The English text is the key
// (msgid); each language's table is a gettext PO file under assets/lang/.
// A text element shown through here keeps the record of what it shows, so a
// change of language redoes every open screen at once. A term a language has
// no entry for shows in English and is remembered (Missing()), so the gallery
// can name it.
//
// Placeholders are named, "{level}", and filled from the values given; a
// translation may move them but keeps each one. Icon markup ("<sprite
// name=coin>") is a placeholder too. Never pass analytics names, keys or log
// lines through here.
#include "engine/core/Object.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Text;
}

namespace Kelvo {

/// Marks an English text for the string table where it is written down, far from where it
/// is shown (a table of captions); it is translated when it reaches the door.
constexpr const char* N_(const char* english) { return english; }

/// Values for a term's named placeholders: {{"level", "12"}}.
using LocalizeArgs = std::vector<std::pair<std::string, std::string>>;

struct LocalizeContent {
    LocalizeContent() = default;
    LocalizeContent(std::string text, bool localize = false) : content(std::move(text)), isLocalize(localize) {}

    std::string content;
    /// A term to translate, as opposed to literal text.
    bool isLocalize = false;
    LocalizeArgs args;
    /// With a plural form: the English plural (msgid_plural) and the count that picks the form.
    std::string plural;
    long count = 0;
};

struct LanguageInfo {
    std::string code;       ///< "en", "pt_BR": the PO file's name
    std::string nativeName; ///< how the language names itself, for the settings
    std::string name;       ///< the English enumeration name ("German")
};

class LocalizationWrapper {
public:
    struct TextTransInfo {
        engine::Ref<engine::Text> textTrans;
        std::vector<LocalizeContent> listContent;
        /// What the door last put on the text, so a text changed behind its back shows.
        std::string shown;
        /// Shown as it is (a name, a vendor's creative); never translated.
        bool verbatim = false;
        /// Applied to the translation before it is shown (a line break where it reads best).
        std::function<std::string(const std::string&)> shape;
    };

    /// At most one record per text element; records of destroyed texts are dropped.
    static std::vector<TextTransInfo> listTextTransInfo;

    /// Every language the game speaks, English first.
    static const std::vector<LanguageInfo>& Languages();
    static const LanguageInfo* FindLanguage(const std::string& code);
    /// The language a locale name asks for: "de_DE.UTF-8" gives "de", "pt_BR" and "pt" give
    /// "pt_BR"; "C", "POSIX", empty and unknown ones give "en".
    static std::string LanguageForLocale(std::string_view locale);
    /// The system locale the way programs read it: LC_ALL, then LC_MESSAGES, then LANG.
    static std::string SystemLocale();

    /// The device's language by name ("English"); "Unknown" for a code we have no name for.
    static std::string CurrentLanguage();
    /// The code of the language in force.
    static const std::string& Language();
    /// Puts `code` in force and redoes every recorded text. An unknown code, or a table that
    /// is missing or malformed, logs why and puts English in force instead; returns false then.
    static bool ChangeLanguage(const std::string& code);
    /// Redoes every recorded text in the language in force (isForce: even unchanged ones).
    static void LocalizeAll(bool isForce);
    /// Called after every change of language (screens lay themselves out again). Returns an id.
    static int AddLanguageListener(std::function<void()> listener);
    static void RemoveLanguageListener(int id);
    /// Forgets the tables read so far (a test that writes its own assets).
    static void ForgetTables();

    static std::string GetTranslation(const std::string& term);
    static std::string GetTranslation(const std::string& term, const LocalizeArgs& args);
    /// The form of `term`/`plural` for `count` ({n} is filled with it too).
    static std::string GetPlural(const std::string& term, const std::string& plural, long count,
                                 LocalizeArgs args = {});
    /// Fills "{name}" placeholders; unknown ones stay as written.
    static std::string Format(std::string text, const LocalizeArgs& args);

    /// Shows prefix, the term and suffix joined on `text`.
    static void Translation(engine::Text* text, const std::string& term, const std::string& suffix = "",
                            const std::string& prefix = "");
    /// Shows the term with its placeholders filled.
    static void Translation(engine::Text* text, const std::string& term, const LocalizeArgs& args);
    /// Shows the plural form for `count`.
    static void TranslationPlural(engine::Text* text, const std::string& term, const std::string& plural, long count,
                                  LocalizeArgs args = {});
    /// Shows the translation of `term` as `shape` makes it over.
    static void Shaped(engine::Text* text, const std::string& term,
                       std::function<std::string(const std::string&)> shape);
    /// Records `listContent` for `text` (replacing its earlier record) and shows it.
    static void Translation(engine::Text* text, std::vector<LocalizeContent> listContent);
    /// An English caption as written in a layout: glyphs, spaces and icons around its words
    /// stay as they are ("↻ Restart" looks up "Restart"); one without words shows as it is.
    static void Caption(engine::Text* text, const std::string& english);
    /// Shows `value` as it is and says so: numbers, names, a vendor's own creative.
    static void Verbatim(engine::Text* text, const std::string& value);

    /// What the text shows, in English (terms untranslated, placeholders unfilled); for a text
    /// the door never saw, what it shows.
    static std::string EnglishOf(const engine::Text* text);
    /// Whether the text shows what the door last gave it (false: set behind its back, or never).
    static bool ShowsWhatTheDoorGave(const engine::Text& text);
    /// Whether a text holds words (letters), icon markup left out; numbers and glyphs do not.
    static bool HasWords(std::string_view text);

    /// Terms asked for in a language whose table lacks them: {language, msgid}.
    static const std::set<std::pair<std::string, std::string>>& Missing();
    static void ClearMissing();
    /// Every term asked for since the start, with its plural ("" when none): the catalogue's keys.
    static const std::set<std::pair<std::string, std::string>>& AskedTerms();
};

} // namespace Kelvo
