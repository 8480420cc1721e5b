#pragma once
// The device side of reminders. On this platform nothing is posted: every
// operation logs, and what would be on the device is kept in pending() so a
// tester (and the tests) can read the series.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo {

struct ScheduledNotification {
    std::string title;
    std::string message;
    std::chrono::duration<double> delay{};
};

class BaseNotification : public std::enable_shared_from_this<BaseNotification> {
public:
    static constexpr const char* NOTIFICATION_CHANNEL_ID = "notification_channel";
    /// Seconds until the cheat panel's test reminder; 0 is off.
    int m_CheatCodeShowNotificationTime = 0;

    virtual ~BaseNotification() = default;

    /// Logs "Notification: Init" and offers the test reminder on the cheat panel.
    virtual void Init();
    virtual void CancelAllNotification();
    virtual void ScheduleNotification(const std::string& title, const std::string& message,
                                      std::chrono::duration<double> delay);
    virtual void RequestAuthorization();

    /// Every notification's title: the product name.
    static std::string GameName();
    const std::vector<ScheduledNotification>& pending() const { return m_Pending; }

    /// The typed seconds of the test reminder: a whole number from 0 to one day, the
    /// whole trimmed text; anything else changes nothing and logs why. True when taken.
    bool SetTestNotificationSeconds(const std::string& typed);

private:
    std::vector<ScheduledNotification> m_Pending;
};

} // namespace Kelvo
