#include "services/TimeServerModule.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Kelvo {

TimeServerModule::TimeServerModule(engine::Behaviour& host) : m_Host(&host) {}

UtcDateTime TimeServerModule::GetTimeNow() const {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

void TimeServerModule::SetServerURL(const std::string& url) {
    m_ServerURL = url;
    engine::Log::Info("Set server url: " + url);
}

void TimeServerModule::RequestTimeNow(std::function<void(bool)> callback) {
    m_HasRequested = true;
    m_LastRequestTime = engine::Time::realtimeSinceStartup;
    // No endpoint is asked yet: a request has no server result.
    bool result = m_TimeCheckType == TimeCheckType::AllOffline;
    bool reported = m_TimeCheckType == TimeCheckType::AllOnline ? result : true;
    if (callback) callback(reported);
}

void TimeServerModule::RequestTimeAuto(float delayTime, std::function<void(bool)> callback) {
    m_TimeDelayRequest = delayTime;
    engine::Behaviour* host = m_Host.Get();
    if (!host) return;
    host->StartRoutine([](TimeServerModule* self, std::function<void(bool)> cb) -> engine::Routine {
        for (;;) {
            co_await engine::Wait::NextFrame();
            if (!self->m_HasRequested ||
                engine::Time::realtimeSinceStartup - self->m_LastRequestTime >= self->m_TimeDelayRequest)
                self->RequestTimeNow(cb);
        }
    }(this, std::move(callback)));
}

} // namespace Kelvo
