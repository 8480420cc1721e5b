#pragma once
// The time server as far as this build goes: the policies and the automatic
// re-checks, but no endpoint is asked yet, so there is never a server time.
// Offline, the device clock counts as confirmed; online, nothing confirms it.
#include "services/ITimeServer.h"

#include "engine/core/Object.h"

namespace engine {
class Behaviour;
}

namespace Kelvo {

class TimeServerModule final : public ITimeServer {
public:
    /// host runs the automatic re-check routine.
    explicit TimeServerModule(engine::Behaviour& host);

    void SetCheckType(TimeCheckType checkType) override { m_TimeCheckType = checkType; }
    TimeCheckType checkType() const { return m_TimeCheckType; }
    void RequestTimeAuto(float delayTime, std::function<void(bool)> callback) override;
    void RequestTimeNow(std::function<void(bool)> callback) override;
    bool IsHaveTimeNow() const override { return false; }
    LocalDateTime GetTimeNowToLocal() const override { return LocalClock::Now(); }
    UtcDateTime GetTimeNow() const override;
    void SetServerURL(const std::string& url) override;
    const std::string& serverURL() const { return m_ServerURL; }

private:
    engine::Ref<engine::Behaviour> m_Host;
    std::string m_ServerURL;
    TimeCheckType m_TimeCheckType = TimeCheckType::AllOffline;
    bool m_HasRequested = false;
    double m_LastRequestTime = 0;
    float m_TimeDelayRequest = 0;
};

} // namespace Kelvo
