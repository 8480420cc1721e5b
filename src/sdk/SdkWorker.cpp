/*
 * One thread takes jobs from a queue sorted by due time; After fills the queue and wakes the
 * thread. AfterOnMain queues a job that only posts the real one to the dispatcher. Queue and stop
 * flag are guarded by the mutex, while alive is atomic because the main thread reads it without
 * the lock.
 */
#include "sdk/SdkWorker.h"

#include "engine/core/Dispatcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Kelvo::Sdk {

struct SdkWorker::Impl {
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::condition_variable wake;
    // A multimap lets jobs share a due time; those run in the order they were added.
    std::multimap<Clock::time_point, std::function<void()>> jobs;
    bool stop = false;
    std::atomic<bool> alive{true};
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
                // Loops back after waking, since an earlier job or a stop may have arrived
                // meanwhile.
                wake.wait_until(lock, due);
                continue;
            }
            auto job = std::move(jobs.begin()->second);
            jobs.erase(jobs.begin());
            // Unlocked while the job runs, so it can call After itself without deadlocking.
            lock.unlock();
            job();
            lock.lock();
        }
    }
};

SdkWorker::SdkWorker() : m_Impl(std::make_shared<Impl>()) {
    // A raw pointer is enough, as the destructor joins the thread before releasing its share.
    m_Impl->thread = std::thread([impl = m_Impl.get()] { impl->Run(); });
}

SdkWorker::~SdkWorker() {
    m_Impl->alive = false;
    {
        std::lock_guard lock(m_Impl->mutex);
        m_Impl->stop = true;
        m_Impl->jobs.clear();
    }
    m_Impl->wake.notify_all();
    // Waits for a job already running, so the worker must not be destroyed from its own thread.
    m_Impl->thread.join();
}

void SdkWorker::After(int delayMs, std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(m_Impl->mutex);
        m_Impl->jobs.emplace(Impl::Clock::now() + std::chrono::milliseconds(std::max(0, delayMs)), std::move(job));
    }
    m_Impl->wake.notify_all();
}

void SdkWorker::AfterOnMain(int delayMs, std::function<void()> job) {
    if (!job) return;
    // The main-thread action keeps the state alive and checks it, as the worker may be gone by then.
    After(delayMs, [impl = m_Impl, job = std::move(job)]() mutable {
        engine::Dispatcher::Post([impl, job = std::move(job)] {
            if (impl->alive) job();
        });
    });
}

} // namespace Kelvo::Sdk
