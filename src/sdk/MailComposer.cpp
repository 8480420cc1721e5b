#include "sdk/MailComposer.h"

#include "engine/core/Browser.h"
#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"

#include <algorithm>
#include <cctype>

namespace Kelvo::Sdk {
namespace {

/// One local part, one '@', one domain, nothing an address line could be split at.
bool IsPlainAddress(const std::string& to) {
    const size_t at = to.find('@');
    if (at == 0 || at == std::string::npos || at + 1 >= to.size() || to.find('@', at + 1) != std::string::npos)
        return false;
    return std::all_of(to.begin(), to.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '@' || c == '.' || c == '_' || c == '-' || c == '+';
    });
}

std::string WithCrlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        if (c != '\r') out += c;
    }
    return out;
}

} // namespace

std::string MailComposer::MailtoAddress(const MailDraft& d) {
    if (!IsPlainAddress(d.to)) return {};
    return "mailto:" + d.to + "?subject=" + engine::HttpClient::UrlEncode(d.subject) +
           "&body=" + engine::HttpClient::UrlEncode(WithCrlf(d.body));
}

bool MailComposer::Open(const MailDraft& d) {
    m_Last = d;
    ++m_Opened;
    engine::Log::Infof("Mail composer \"{}\": to {}, subject \"{}\", attachment {}", d.title, d.to, d.subject,
                       d.attachmentPath);
    const std::string address = MailtoAddress(d);
    if (address.empty()) {
        engine::Log::Warningf("Mail composer: '{}' is not an e-mail address; no mail is opened", engine::Log::Escape(d.to));
        return false;
    }
    return engine::Browser::Open(address);
}

} // namespace Kelvo::Sdk
