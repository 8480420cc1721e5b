/*
 * Ties each language button to its code once, then turns a tap into a language change, a saved
 * record and a repainted picker.
 */
#include "ui/ScreenLanguage.h"

#include "core/LocalizationWrapper.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"

#include "engine/ui/Button.h"

namespace Kelvo {

void ScreenLanguage::Show() {
    ScreenUI::Show();
    MarkCurrent();
}

void ScreenLanguage::Start() {
    if (m_Bound) return;
    m_Bound = true;
    SetEvent(btnClose.Get(), WhileAlive(this, &ScreenLanguage::Hide));
    engine::Ref<ScreenLanguage> self(this);
    for (const Choice& c : choices)
        SetEvent(c.button.Get(), [self, code = c.code] {
            if (self) self->Choose(code);
        });
}

void ScreenLanguage::Choose(const std::string& code) {
    if (!IsShow) return; // a tap while the picker fades out
    // The record is written only if the change reports success and a gameplay group exists;
    // otherwise the saved language stays as it was.
    if (LocalizationWrapper::ChangeLanguage(code))
        if (GamePlayGroup* gameplay = GamePlay())
            gameplay->SetPlayerData([&code](PlayerSecret& p) { p.language = code; });
    // Marks by the language now in force, not by `code`.
    MarkCurrent();
    Hide();
}

void ScreenLanguage::MarkCurrent() {
    for (const Choice& c : choices)
        if (c.button) c.button->SetStyle(c.code == LocalizationWrapper::Language() ? "Button.Primary" : "Button.Secondary");
}

} // namespace Kelvo
