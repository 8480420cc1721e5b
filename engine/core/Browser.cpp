#include "engine/core/Browser.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

Browser::Opener g_Opener;

bool IsWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = head.rfind("https://", 0) == 0 || head.rfind("http://", 0) == 0 ||
                     (head.rfind("mailto:", 0) == 0 && url.size() > 7);
    // A control character or space would reach the handler's command line.
    return web && std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

} // namespace

bool Browser::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warningf("Browser: refused to open {} (not an http, https or mailto address)", url.substr(0, 120));
        return false;
    }
    if (!g_Opener) {
        Log::Warningf("Browser: none on this run; the page is {}", url);
        return false;
    }
    if (!g_Opener(url)) {
        Log::Warningf("Browser: the system could not open {}", url);
        return false;
    }
    Log::Infof("Browser: opened {}", url);
    return true;
}

void Browser::SetOpener(Opener opener) { g_Opener = std::move(opener); }

bool Browser::HasOpener() { return static_cast<bool>(g_Opener); }

} // namespace engine
