#include "ui/ScreenLevelOffer.h"

#include "engine/ui/Button.h"

namespace Kelvo {

void ScreenLevelOffer::Show() {
    if (IsShow) return;
    m_IsAnswered = false;
    ScreenUI::Show();
    HideBoards();
}

void ScreenLevelOffer::Start() {
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<ScreenLevelOffer> self(this);
    SetEvent(btnPlay.Get(), WhileAlive(this, &ScreenLevelOffer::OnPlay));
    SetEvent(btnSkip.Get(), [self] {
        if (self) self->OnGiveUp(false);
    });
    SetEvent(btnClose.Get(), [self] {
        if (self) self->OnGiveUp(true);
    });
}

bool ScreenLevelOffer::TakeAnswer() {
    // A second tap while the popup fades out would start the level, or give it
    // up (moving the levels on), a second time.
    if (m_IsAnswered || !IsShow) return false;
    m_IsAnswered = true;
    return true;
}

void ScreenLevelOffer::OnPlay() {
    if (TakeAnswer()) Play();
}

void ScreenLevelOffer::OnGiveUp(bool isClose) {
    if (TakeAnswer()) GiveUp(isClose);
}

} // namespace Kelvo
