#ifndef __EMSCRIPTEN__
#include "engine/core/Worker.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace engine {

struct JobThread::Impl {
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::condition_variable wake;
    std::multimap<Clock::time_point, std::function<void()>> jobs;
    bool stop = false;
    std::thread thread;

    void Run() {
        std::unique_lock lock(mutex);
        while (!stop) {
            if (jobs.empty()) {
                wake.wait(lock);
                continue;
            }
            auto due = jobs.begin()->first;
            if (Clock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            auto job = std::move(jobs.begin()->second);
            jobs.erase(jobs.begin());
            lock.unlock();
            job();
            lock.lock();
        }
    }
};

JobThread::JobThread() : m_Impl(std::make_shared<Impl>()) {
    m_Impl->thread = std::thread([impl = m_Impl.get()] { impl->Run(); });
}

JobThread::~JobThread() {
    {
        std::lock_guard lock(m_Impl->mutex);
        m_Impl->stop = true;
        m_Impl->jobs.clear();
    }
    m_Impl->wake.notify_all();
    m_Impl->thread.join();
}

void JobThread::After(int delayMs, std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(m_Impl->mutex);
        m_Impl->jobs.emplace(Impl::Clock::now() + std::chrono::milliseconds(std::max(0, delayMs)), std::move(job));
    }
    m_Impl->wake.notify_all();
}

} // namespace engine
#endif
