#include "sdk/MailComposer.h"

#include "engine/core/Log.h"

namespace Kelvo::Sdk {

void MailComposer::Open(const MailDraft& d) {
    m_Last = d;
    ++m_Opened;
    engine::Log::Infof("Mail composer \"{}\": to {}, subject \"{}\", attachment {}", d.title, d.to, d.subject,
                       d.attachmentPath);
}

} // namespace Kelvo::Sdk
