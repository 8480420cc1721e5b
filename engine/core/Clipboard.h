#pragma once
// The system clipboard. A run with a window writes it through the platform
// (the window installs its writer); a run without one has no clipboard, and a
// copy there answers false so the game can say it did not happen.
#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    /// Hands the text to the system; answers whether it was taken.
    using Writer = std::function<bool(const std::string& text)>;

    /// Copies UTF-8 text. Answers false, with a warning in the log, when no
    /// writer is installed or the system refused it.
    static bool SetText(const std::string& text);
    /// Installs the system's writer (the window does), a recorder in tests, or none.
    static void SetWriter(Writer writer);
    static bool HasWriter();
};

} // namespace engine
