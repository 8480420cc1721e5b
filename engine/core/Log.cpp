#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct ListenerEntry {
    Log::Listener listener;
    std::atomic<bool> removed{false};
};

struct LogState {
    std::mutex mutex; ///< guards the listener table
    /// Held while listeners run, so that a removal waits for a call another
    /// thread is making; recursive, so a listener may log or remove itself.
    std::recursive_mutex calling;
    std::map<int, std::shared_ptr<ListenerEntry>> listeners;
    int nextId = 1;
    std::atomic<LogType> filter{LogType::Log};
    std::atomic<bool> console{true};
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("kelvo");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::trace);
        return l;
    }();
};

LogState& State() {
    static LogState s;
    return s;
}

int Rank(LogType t) {
    switch (t) {
    case LogType::Log: return 0;
    case LogType::Warning: return 1;
    default: return 2;
    }
}

} // namespace

void Log::SetFilter(LogType minimum) { State().filter = minimum; }
LogType Log::Filter() { return State().filter; }
bool Log::IsShown(LogType type) { return Rank(type) >= Rank(State().filter.load()); }

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }

void Log::Write(LogType type, std::string_view message) {
    auto& s = State();
    if (!IsShown(type)) return;
    if (s.console) {
        switch (type) {
        case LogType::Log: s.logger->info("{}", message); break;
        case LogType::Warning: s.logger->warn("{}", message); break;
        default: s.logger->error("{}", message); break;
        }
    }
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    std::lock_guard calling(s.calling);
    std::vector<std::shared_ptr<ListenerEntry>> copy;
    {
        std::lock_guard lock(s.mutex);
        if (s.listeners.empty()) return;
        copy.reserve(s.listeners.size());
        for (auto& [id, e] : s.listeners) copy.push_back(e);
    }
    std::string text(message);
    for (auto& e : copy)
        if (!e->removed) e->listener(text, std::string(), type, t);
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    auto entry = std::make_shared<ListenerEntry>();
    entry->listener = std::move(listener);
    s.listeners.emplace(id, std::move(entry));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.listeners.find(id);
        if (it == s.listeners.end()) return;
        it->second->removed = true;
        s.listeners.erase(it);
    }
    // Wait out a call in progress on another thread: once this returns the
    // listener never runs again and what it captured may go.
    std::lock_guard calling(s.calling);
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }

} // namespace engine
