#include "sdk/SdkWorker.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Worker.h"

#include <atomic>
#include <memory>

namespace Kelvo::Sdk {

struct SdkWorker::Impl {
    std::atomic<bool> alive{true};
    // Its queued jobs hold this state, so the worker stops it by hand.
    std::unique_ptr<engine::JobThread> jobs = std::make_unique<engine::JobThread>();
};

SdkWorker::SdkWorker() : m_Impl(std::make_shared<Impl>()) {}

SdkWorker::~SdkWorker() {
    m_Impl->alive = false;
    m_Impl->jobs.reset();
}

void SdkWorker::After(int delayMs, std::function<void()> job) { m_Impl->jobs->After(delayMs, std::move(job)); }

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
