// Listeners and other threads.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

TEST(Log, NoListenerRunsOnceRemovedWhileAnotherThreadLogs) {
    engine::Log::SetConsoleEnabled(false);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) engine::Log::Info("from the worker");
    });
    for (int i = 0; i < 300; ++i) {
        // Dies at the end of the pass: a late call would touch a dead frame (ASan).
        auto calls = std::make_unique<std::atomic<int>>(0);
        std::atomic<bool> removed{false};
        std::atomic<int> late{0};
        int id = engine::Log::AddListener([&calls, &removed, &late](const std::string&, const std::string&, engine::LogType, double) {
            ++*calls;
            if (removed) ++late;
        });
        while (*calls == 0) std::this_thread::yield();
        engine::Log::RemoveListener(id);
        removed = true;
        std::this_thread::yield();
        ASSERT_EQ(late, 0) << "pass " << i;
    }
    stop = true;
    worker.join();
    engine::Log::SetConsoleEnabled(true);
}
