#pragma once
// The language picker, reached from the settings: one button per language,
// each named as the language names itself; the one in force is marked. A
// choice is saved in the player record and every open screen speaks it at once.
#include "ui/ScreenUI.h"

#include <string>
#include <vector>

namespace Kelvo {

class ScreenLanguage : public ScreenUI {
public:
    struct Choice {
        std::string code;
        engine::Ref<engine::Button> button;
    };
    engine::Ref<engine::Button> btnClose;
    std::vector<Choice> choices;

    void Show() override;
    void Start() override;
    /// Puts `code` in force, saves it and closes the picker.
    void Choose(const std::string& code);

private:
    void MarkCurrent();
    bool m_Bound = false;
};

} // namespace Kelvo
