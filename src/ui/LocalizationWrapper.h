#pragma once
// The one door for translated text. Every player-facing text of the game is
// fixed English for now, so terms pass through unchanged; a text element keeps
// the record of what it shows so a later language change could redo it.
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Kelvo {

struct LocalizeContent {
    std::string content;
    /// A term to translate, as opposed to literal text.
    bool isLocalize = false;
};

class LocalizationWrapper {
public:
    struct TextTransInfo {
        engine::Ref<engine::Text> textTrans;
        std::vector<LocalizeContent> listContent;
    };

    /// At most one record per text element; records of destroyed texts are dropped.
    static std::vector<TextTransInfo> listTextTransInfo;

    /// The device's language by name ("English"); "Unknown" for a code we have no name for.
    static std::string CurrentLanguage();
    static std::string GetTranslation(const std::string& term) { return term; }
    static void ChangeLanguage(const std::string&) {}
    static void LocalizeAll(bool) {}

    /// Shows prefix, the term and suffix joined on `text`.
    static void Translation(engine::Text* text, const std::string& term, const std::string& suffix = "",
                            const std::string& prefix = "");
    /// Records `listContent` for `text` (replacing its earlier record) and shows it.
    static void Translation(engine::Text* text, std::vector<LocalizeContent> listContent);
};

} // namespace Kelvo
