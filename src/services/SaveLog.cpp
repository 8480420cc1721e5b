#include "services/SaveLog.h"

#include "core/Secrets.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <mutex>

namespace Kelvo {
namespace {
std::mutex g_Mutex;
std::deque<Logs>& Entries() {
    static std::deque<Logs> entries;
    return entries;
}
} // namespace

void SaveLog::AddLog(Logs entry) {
    entry.condition = Secrets::Scrub(entry.condition);
    entry.stackTrace = Secrets::Scrub(entry.stackTrace);
    std::lock_guard lock(g_Mutex);
    auto& e = Entries();
    e.push_back(std::move(entry));
    while (e.size() > MAX_ENTRIES) e.pop_front();
}

std::vector<Logs> SaveLog::GetLog() {
    std::lock_guard lock(g_Mutex);
    return {Entries().begin(), Entries().end()};
}

size_t SaveLog::Count() {
    std::lock_guard lock(g_Mutex);
    return Entries().size();
}

void SaveLog::Clear() {
    std::lock_guard lock(g_Mutex);
    Entries().clear();
}

nlohmann::ordered_json SaveLog::ToJson(const std::vector<Logs>& logs) {
    nlohmann::ordered_json j = nlohmann::ordered_json::array();
    for (const auto& l : logs)
        j.push_back({{"condition", l.condition}, {"stackTrace", l.stackTrace}, {"type", l.type}, {"dateTime", l.dateTime}});
    return j;
}

} // namespace Kelvo
