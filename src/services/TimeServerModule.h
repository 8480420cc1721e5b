#pragma once
// The time server: a trusted current time from the game's time endpoint (an
// HTTP GET answering the decimal seconds since 1970-01-01 UTC) or from the
// device clock, by policy, re-checked by RequestTimeAuto.
//
// The server time is a snapshot taken at the answer; it does not advance until
// the next answer, and while a request runs the device clock is used. A call
// made while a request runs is dropped without its callback.
#include "analytics/ITimeServer.h"

#include "engine/core/Object.h"
#include "engine/http/HttpClient.h"

#include <memory>
#include <optional>

namespace engine {
class Behaviour;
}

namespace Kelvo {

class IJsonService;

class TimeServerModule final : public ITimeServer {
public:
    /// The default time endpoint; the services configuration may name another host.
    static constexpr const char* REQUEST_URL = "https://api.kelvo.invalid/helper/get_time_utc";
    /// The latest instant a body may name: 9999-12-31 23:59:59 UTC.
    static constexpr long long MAX_SECONDS = 253402300799;
    static constexpr std::size_t MAX_BODY_BYTES = 1024;
    static constexpr long CONNECT_TIMEOUT_MS = 5000;
    static constexpr long TOTAL_TIMEOUT_MS = 10000;

    /// host runs the automatic re-check routine.
    explicit TimeServerModule(engine::Behaviour& host, const IJsonService* json = nullptr);
    ~TimeServerModule() override;

    void SetCheckType(TimeCheckType checkType) override { m_TimeCheckType = checkType; }
    TimeCheckType checkType() const { return m_TimeCheckType; }
    void RequestTimeAuto(float delayTime, std::function<void(bool)> callback) override;
    void RequestTimeNow(std::function<void(bool)> callback) override;
    bool IsHaveTimeNow() const override { return m_IsHaveServerResult; }
    LocalDateTime GetTimeNowToLocal() const override;
    UtcDateTime GetTimeNow() const override;
    void SetServerURL(const std::string& url) override;
    const std::string& serverURL() const { return m_ServerURL; }
    bool IsRequesting() const { return m_RequestCorou != 0; }
    /// Connect and total limits of a request (CONNECT_TIMEOUT_MS, TOTAL_TIMEOUT_MS unless set).
    void SetTimeouts(long connectMs, long totalMs) {
        m_ConnectTimeoutMs = connectMs;
        m_TotalTimeoutMs = totalMs;
    }

    /// The body as a UTC instant: ASCII digits only (surrounding white space
    /// allowed), 0 to MAX_SECONDS; nothing otherwise.
    static std::optional<UtcDateTime> ParseBody(const std::string& body);
    /// The UTC instant on the device's wall clock, with the zone's offset at
    /// that instant (summer time, half-hour zones).
    static LocalDateTime ToLocal(UtcDateTime utc);

private:
    void OnAnswer(const engine::HttpResponse& response, double startedAt, const std::function<void(bool)>& cb);
    void Report(bool result, const std::function<void(bool)>& cb) const;

    engine::Ref<engine::Behaviour> m_Host;
    std::string m_ServerURL = REQUEST_URL;
    bool m_IsHaveServerResult = false;
    LocalDateTime m_NowToLocal{};
    UtcDateTime m_Now{};
    const IJsonService* m_Json = nullptr; // kept for the services' shape; the body is not JSON
    engine::HttpRequestId m_RequestCorou = 0;
    bool m_HasRequested = false; ///< a request was made at all: 0 s is a real start time
    double m_LastRequestTime = 0;
    float m_TimeDelayRequest = 0;
    TimeCheckType m_TimeCheckType = TimeCheckType::AllOffline;
    long m_ConnectTimeoutMs = CONNECT_TIMEOUT_MS;
    long m_TotalTimeoutMs = TOTAL_TIMEOUT_MS;
    std::unique_ptr<engine::HttpClient> m_Http;
    /// Read by answers still queued on the dispatcher: false once this module is gone.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace Kelvo
