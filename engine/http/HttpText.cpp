#include "engine/http/HttpClient.h"

namespace engine {

std::string HttpResponse::ErrorText() const {
    if (!error.empty()) return error;
    if (status < 200 || status >= 300) return "HTTP " + std::to_string(status);
    return {};
}

std::string HttpClient::UrlEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string HttpClient::EncodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += UrlEncode(name) + '=' + UrlEncode(value);
    }
    return out;
}

} // namespace engine
