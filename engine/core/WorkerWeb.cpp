#ifdef __EMSCRIPTEN__
#include "engine/core/Worker.h"

#include <emscripten/eventloop.h>

#include <algorithm>
#include <map>

namespace engine {

// Each job is a browser timeout on the main thread; destroying the JobThread clears those not yet run.
struct JobThread::Impl {
    struct Timed {
        Impl* owner = nullptr;
        int id = 0;
        std::function<void()> job;
    };
    std::map<int, Timed*> pending;
};

JobThread::JobThread() : m_Impl(std::make_shared<Impl>()) {}

JobThread::~JobThread() {
    for (auto& [id, timed] : m_Impl->pending) {
        emscripten_clear_timeout(id);
        delete timed;
    }
}

void JobThread::After(int delayMs, std::function<void()> job) {
    if (!job) return;
    auto* timed = new Impl::Timed{m_Impl.get(), 0, std::move(job)};
    timed->id = emscripten_set_timeout(
        [](void* data) {
            auto* t = static_cast<Impl::Timed*>(data);
            t->owner->pending.erase(t->id); // the job may destroy its JobThread
            t->job();
            delete t;
        },
        std::max(0, delayMs), timed);
    m_Impl->pending.emplace(timed->id, timed);
}

} // namespace engine
#endif
