#pragma once
// A yes/no question. The answer goes out on the string stream
// "ScreenConfirm.RESULT"; a caller takes one value from it before showing the
// popup and compares it with YES.
#include "core/EventList.h"
#include "ui/ScreenUI.h"

namespace engine {
class Text;
}

namespace Kelvo {

class ScreenConfirm : public ScreenUI, public ScreenConfirmEvents {
public:
    /// The question, authored.
    engine::Ref<engine::Text> textContent;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<engine::Button> btnNo;
    /// The frame's cross: leaving the question counts as no.
    engine::Ref<engine::Button> btnClose;

    void Show() override;
    void Start() override;

    /// Sends `answer` and hides; only the first answer of a showing is sent.
    void Answer(std::string_view answer);

private:
    bool m_IsAnswered = false;
    bool m_Bound = false;
};

} // namespace Kelvo
