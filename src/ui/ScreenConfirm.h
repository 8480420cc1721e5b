#pragma once
// A yes/no question. The answer goes out on the string stream
// "ScreenConfirm.RESULT"; a caller takes one value from it before showing the
// popup and compares it with YES.
#include "core/EventList.h"

#include "core/LocalizationWrapper.h"
#include "ui/ScreenUI.h"

#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace Kelvo {

class ScreenConfirm : public ScreenUI, public ScreenConfirmEvents {
public:
    /// What the popup asks: its title, the question and the two answers' captions.
    /// In English; each is shown through the string table, the content with `args` filled in.
    struct Question {
        std::string title, content, yes, no;
        LocalizeArgs args = {};
    };

    /// The question, authored.
    engine::Ref<engine::Text> textContent;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<engine::Button> btnNo;
    /// The frame's cross: leaving the question counts as no.
    engine::Ref<engine::Button> btnClose;

    /// The next showing asks this instead of the authored question (which every other showing asks).
    void Ask(Question question);
    /// Counts the showings, so a caller can tell its own question's answer from a later one's.
    int showing() const { return m_Showing; }
    const Question& question() const { return m_Current; }

    void Show() override;
    void Start() override;

    /// Sends `answer` and hides; only the first answer of a showing is sent.
    void Answer(std::string_view answer);

private:
    Question Read() const;
    void Apply(const Question& question);

    bool m_IsAnswered = false;
    bool m_Bound = false;
    int m_Showing = 0;
    std::optional<Question> m_Authored, m_Asked;
    Question m_Current;
};

} // namespace Kelvo
