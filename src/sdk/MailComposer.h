#pragma once
// The platform's mail composer. A desktop has none: it logs what it would open.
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
    void Open(const MailDraft& draft);
    const MailDraft& last() const { return m_Last; }
    int opened() const { return m_Opened; }

private:
    MailDraft m_Last;
    int m_Opened = 0;
};

} // namespace Kelvo::Sdk
