#pragma once
// A preferences store in a fresh temporary folder, and the log lines heard meanwhile.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo_test {

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        ASSERT_TRUE(engine::PlayerPrefs::Open(m_Dir));
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    /// Saves, drops every in-process value and reads the folder back.
    void SaveAndReopen() {
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(m_Dir));
    }
    /// Warnings and errors logged so far; clears the list.
    std::vector<std::string> TakeProblems() { return m_Log.TakeProblems(); }

    std::filesystem::path m_Dir;

private:
    LogCapture m_Log;
};

} // namespace kelvo_test
