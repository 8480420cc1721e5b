#pragma once
// What the log says while a test runs. Lines are kept from every thread; the
// console stays quiet meanwhile unless KELVO_TEST_LOG is set.
#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct LogLine {
    engine::LogType type;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    /// Every line's text, in order.
    std::vector<std::string> Texts() const;
    /// Errors (and exceptions and asserts).
    std::vector<std::string> Errors() const;
    /// Warnings and errors.
    std::vector<std::string> Problems() const;
    /// Warnings and errors so far; forgets every line heard.
    std::vector<std::string> TakeProblems();
    /// Lines equal to the text (of the kind, when given).
    int Count(std::string_view text) const;
    int Count(engine::LogType type, std::string_view text) const;
    /// Some line contains the fragment.
    bool Has(std::string_view fragment) const;
    void Clear();

private:
    static bool IsError(engine::LogType t) { return t != engine::LogType::Log && t != engine::LogType::Warning; }
    mutable std::mutex m_Mutex;
    std::vector<LogLine> m_Lines;
    int m_Id = 0;
    bool m_ConsoleWas = true;
};
