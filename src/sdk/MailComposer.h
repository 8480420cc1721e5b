#pragma once
// The platform's mail composer. A desktop has no composer of its own: the draft
// goes to the mail client as a mailto: address, through the system's URL opener.
// An address cannot carry an attachment, so the player attaches the file.
#include <string>

namespace Kelvo::Sdk {

struct MailDraft {
    std::string title;
    std::string to;
    std::string subject;
    std::string body;
    std::string attachmentPath;
};

class MailComposer {
public:
    /// Keeps the draft and hands its mailto: address to the URL opener; whether it
    /// was taken. An address that is not a plain e-mail address is refused (logged).
    bool Open(const MailDraft& draft);
    /// "mailto:TO?subject=...&body=..." with subject and body percent-encoded and the
    /// body's line breaks as CRLF; empty when `to` is not a plain e-mail address.
    static std::string MailtoAddress(const MailDraft& draft);
    const MailDraft& last() const { return m_Last; }
    int opened() const { return m_Opened; }

private:
    MailDraft m_Last;
    int m_Opened = 0;
};

} // namespace Kelvo::Sdk
