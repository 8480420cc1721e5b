#pragma once
// The run log: every log message of this run, newest 5,000 kept, for the support
// file. Fed from any thread (the log's listeners run on the writing thread), so
// it is locked; every entry is scrubbed of registered secrets on the way in.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Kelvo {

struct Logs {
    std::string condition;
    std::string stackTrace;
    std::string type;
    std::string dateTime;
};

class SaveLog {
public:
    static constexpr size_t MAX_ENTRIES = 5000;
    static void AddLog(Logs entry);
    /// Oldest first.
    static std::vector<Logs> GetLog();
    static size_t Count();
    static void Clear();
    static nlohmann::ordered_json ToJson(const std::vector<Logs>& logs);
};

} // namespace Kelvo
