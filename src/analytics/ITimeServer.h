#pragma once
// The trusted current time: from a time endpoint or the device clock, by policy.
#include "data/LocalClock.h"

#include <chrono>
#include <functional>
#include <string>

namespace Kelvo {

enum class TimeCheckType {
    AllOffline = 0, ///< never ask the server; the device clock counts as confirmed
    AllOnline = 1,  ///< only a server answer confirms the time
    Mix = 2,        ///< ask the server, report success either way
};

using UtcDateTime = std::chrono::sys_time<Ticks>;

class ITimeServer {
public:
    virtual ~ITimeServer() = default;
    virtual void SetCheckType(TimeCheckType checkType) = 0;
    /// Requests again whenever delayTime seconds of real time have passed since the last request.
    virtual void RequestTimeAuto(float delayTime, std::function<void(bool)> callback) = 0;
    /// Nothing (and no callback) while a request runs.
    virtual void RequestTimeNow(std::function<void(bool)> callback) = 0;
    virtual bool IsHaveTimeNow() const = 0;
    /// The server time of the last answer in the device's zone, else the device's local time.
    virtual LocalDateTime GetTimeNowToLocal() const = 0;
    /// The server time of the last answer, else the device clock, both in UTC.
    virtual UtcDateTime GetTimeNow() const = 0;
    virtual void SetServerURL(const std::string& url) = 0;
};

} // namespace Kelvo
