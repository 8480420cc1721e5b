#pragma once
// The game's log: levels, a filter, listeners (for the diagnostic file and the
// cheat panel) and spdlog as the sink.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

class Log {
public:
    /// Lowest kind that passes the filter; messages below it are neither sunk nor heard.
    static void SetFilter(LogType minimum);
    static LogType Filter();
    static bool IsShown(LogType type);

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogType type, std::string_view message);

    template <class... A> static void Infof(fmt::format_string<A...> f, A&&... a) {
        if (IsShown(LogType::Log)) Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) {
        if (IsShown(LogType::Warning)) Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    /// message, stack-trace text, kind, seconds since start.
    using Listener = std::function<void(const std::string&, const std::string&, LogType, double)>;
    /// Returns an id for RemoveListener. Listeners run on the writing thread,
    /// one message at a time across threads, so a listener needs no lock
    /// against another thread's messages (only against its own readers).
    static int AddListener(Listener listener);
    /// Once this returns the listener is not running and never runs again,
    /// whatever thread is logging. May be called from inside a listener.
    static void RemoveListener(int id);

    /// Silences the console sink (tests); listeners still hear every message.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

} // namespace engine
