#include "ui/ScreenConfirm.h"

#include "core/EventRx.h"

#include "engine/ui/Button.h"

#include <string>

namespace Kelvo {

void ScreenConfirm::Show() {
    if (IsShow) return;
    m_IsAnswered = false;
    ScreenUI::Show();
}

void ScreenConfirm::Start() {
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<ScreenConfirm> self(this);
    SetEvent(btnYes.Get(), [self] {
        if (self) self->Answer(YES);
    });
    SetEvent(btnNo.Get(), [self] {
        if (self) self->Answer(NO);
    });
    SetEvent(btnClose.Get(), [self] {
        if (self) self->Answer(NO);
    });
}

void ScreenConfirm::Answer(std::string_view answer) {
    // A second tap while the popup fades out would answer a question nobody asked yet.
    if (m_IsAnswered || !IsShow) return;
    m_IsAnswered = true;
    EventRx<std::string>::SendEvent(RESULT, std::string(answer));
    Hide();
}

} // namespace Kelvo
