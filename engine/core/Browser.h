#pragma once
// The system browser (and, through the same opener, the mail client). A desktop run with a window opens pages with the
// platform's own handler (the window installs it); a run without one has no
// browser, and the address is logged where the console shows it.
#include <functional>
#include <string>

namespace engine {

class Browser {
public:
    /// Hands the address to the system; answers whether it was taken.
    using Opener = std::function<bool(const std::string& url)>;

    /// Opens an http or https address, or a mailto address in the mail client.
    /// Anything else (a file, a script, an option-looking string, an address with
    /// a space or control character left unescaped) is refused, as is every address
    /// when no opener is installed; both are logged as warnings. Answers whether it
    /// was opened.
    static bool Open(const std::string& url);
    /// Installs the system's opener (the window does), a recorder in tests, or none.
    static void SetOpener(Opener opener);
    static bool HasOpener();
};

} // namespace engine
