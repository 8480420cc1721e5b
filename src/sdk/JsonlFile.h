#pragma once
// One JSON object per line, appended and flushed at once, so a run's output can
// be read while it runs and survives a crash. Every line is scrubbed of
// registered secrets. Thread-safe.
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <string>

namespace Kelvo::Sdk {

class JsonlFile {
public:
    /// Nothing is written for an empty path.
    explicit JsonlFile(std::string path) : m_Path(std::move(path)) {}
    void Write(const nlohmann::ordered_json& line);
    const std::string& path() const { return m_Path; }

private:
    std::string m_Path;
    std::mutex m_Mutex;
    std::ofstream m_Out;
    bool m_Failed = false;
};

} // namespace Kelvo::Sdk
