#pragma once
// The reminder module on the persistent module holder. Each time the game goes
// to the background or quits, it cancels the series it scheduled before and
// schedules the authored one afresh, so there is only ever one series.
#include "core/_BaseBehaviour.h"

#include <chrono>
#include <memory>

namespace Kelvo {

class BaseNotification;
class NotificationData;

class NotificationBehaviour : public _BaseBehaviour {
public:
    /// Longest delay scheduled; a longer one is an authoring mistake.
    static constexpr double MAX_DELAY_SECONDS = 366.0 * 24 * 60 * 60;

    /// The backend's Init; the module schedules from now on.
    void Init();
    bool IsInit() const { return m_IsInit; }
    /// Asks the system for permission, once per process.
    void RequestAuthorization();

    /// The asset, read once ("NotificationData"); null when it cannot be read.
    std::shared_ptr<NotificationData> Data();
    std::shared_ptr<BaseNotification> Backend();
    /// Replaces the asset (tests, the sheet import).
    void SetData(std::shared_ptr<NotificationData> data);

    /// The series for leaving now: cancel, then schedule.
    void ScheduleAll();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Forgets that permission was asked (tests start the process over).
    static void ForgetAuthorizationRequest() { s_IsAuthorizationRequested = false; }

private:
    void Schedule(BaseNotification& backend, const std::string& message, std::chrono::duration<double> delay,
                  int entry);
    bool m_IsInit = false;
    bool m_IsDataRead = false;
    std::shared_ptr<NotificationData> m_Data;
    std::shared_ptr<BaseNotification> m_Backend;
    static bool s_IsAuthorizationRequested;
};

} // namespace Kelvo
