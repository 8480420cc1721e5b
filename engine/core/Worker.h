#pragma once
// Work off the main thread, where the platform has threads.
//
// In the browser the game runs without threads, so any static host can serve
// it: a WorkerThread runs its work at once on the caller's thread (whatever it
// hands to the main thread still arrives at the next dispatcher drain), and a
// JobThread runs its jobs on the main thread between frames, after their delays.
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
/// The same calls as std::jthread; the work is done when the constructor returns.
class WorkerThread {
public:
    WorkerThread() noexcept = default;
    template <class F, class... Args>
        requires(!std::is_same_v<std::remove_cvref_t<F>, WorkerThread>)
    explicit WorkerThread(F&& work, Args&&... args) {
        if constexpr (std::is_invocable_v<F, std::stop_token, Args...>)
            std::invoke(std::forward<F>(work), m_Stop.get_token(), std::forward<Args>(args)...);
        else
            std::invoke(std::forward<F>(work), std::forward<Args>(args)...);
    }
    WorkerThread(WorkerThread&&) noexcept = default;
    WorkerThread& operator=(WorkerThread&&) noexcept = default;

    bool joinable() const noexcept { return false; }
    void join() {}
    void detach() {}
    bool request_stop() noexcept { return m_Stop.request_stop(); }
    std::stop_token get_stop_token() const noexcept { return m_Stop.get_token(); }

private:
    std::stop_source m_Stop;
};
#else
using WorkerThread = std::jthread;
#endif

/// Jobs run one at a time in order of their due time, off the main thread.
/// Destroying it drops the jobs that have not started and waits for a running one.
class JobThread {
public:
    JobThread();
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    /// Runs job after delayMs of real time (at once when 0 or less).
    void After(int delayMs, std::function<void()> job);

private:
    struct Impl;
    std::shared_ptr<Impl> m_Impl;
};

} // namespace engine
