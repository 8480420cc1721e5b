/*
 * Shows a yes/no popup and publishes at most one answer per showing. A question handed to Ask
 * waits for the next Show, which uses it up; a Show without one falls back to the wording first
 * read from the popup's own texts. Show clears the answered flag and the first answer sets it
 * again.
 */
#include "ui/ScreenConfirm.h"

#include "core/LocalizationWrapper.h"

#include "core/EventRx.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Kelvo {
namespace {
std::string TextOf(const engine::Text* t) { return LocalizationWrapper::EnglishOf(t); }
void SetText(engine::Text* t, const std::string& value) { LocalizationWrapper::Caption(t, value); }
engine::Text* Caption(const engine::Ref<engine::Button>& b) { return b ? b->label.Get() : nullptr; }
} // namespace

ScreenConfirm::Question ScreenConfirm::Read() const {
    return {TextOf(textTitle.Get()), TextOf(textContent.Get()), TextOf(Caption(btnYes)), TextOf(Caption(btnNo))};
}

void ScreenConfirm::Apply(const Question& q) {
    SetText(textTitle.Get(), q.title);
    if (q.args.empty()) SetText(textContent.Get(), q.content);
    else LocalizationWrapper::Translation(textContent.Get(), q.content, q.args);
    SetText(Caption(btnYes), q.yes);
    SetText(Caption(btnNo), q.no);
    m_Current = q;
}

void ScreenConfirm::Ask(Question question) {
    // Must be read before the first Apply overwrites the texts, or the authored wording would be
    // lost.
    if (!m_Authored) m_Authored = Read();
    m_Asked = std::move(question);
}

void ScreenConfirm::Show() {
    // A Show while the popup is open changes nothing; a question asked meanwhile is kept for the
    // next showing.
    if (IsShow) return;
    m_IsAnswered = false;
    ++m_Showing;
    if (!m_Authored) m_Authored = Read();
    Apply(m_Asked ? *m_Asked : *m_Authored);
    m_Asked.reset();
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
    // Set before sending, so a listener that calls back into Answer is turned away.
    m_IsAnswered = true;
    EventRx<std::string>::SendEvent(RESULT, std::string(answer));
    Hide();
}

} // namespace Kelvo
