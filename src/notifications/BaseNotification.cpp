#include "notifications/BaseNotification.h"

#include "core/ICheatCodePanel.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <charconv>

namespace Kelvo {

void BaseNotification::Init() {
    engine::Log::Info("Notification: Init");
    CheatCodes::AddInputs("Send Test Notification", {{"Second", "10"}},
                          [self = weak_from_this()](const std::vector<std::string>& typed) {
                              // The panel may outlive this backend.
                              if (auto backend = self.lock(); backend && !typed.empty())
                                  backend->SetTestNotificationSeconds(typed.front());
                          });
}

void BaseNotification::CancelAllNotification() {
    engine::Log::Info("Notification: CancelAllNotification");
    m_Pending.clear();
}

void BaseNotification::ScheduleNotification(const std::string& title, const std::string& message,
                                            std::chrono::duration<double> delay) {
    engine::Log::Info("Notification: ScheduleNotification");
    m_Pending.push_back({title, message, delay});
}

void BaseNotification::RequestAuthorization() { engine::Log::Info("Notification: RequestAuthorization"); }

std::string BaseNotification::GameName() { return engine::Application::productName; }

bool BaseNotification::SetTestNotificationSeconds(const std::string& typed) {
    constexpr int MAX_SECONDS = 24 * 60 * 60;
    const auto first = typed.find_first_not_of(" \t\r\n");
    const auto last = typed.find_last_not_of(" \t\r\n");
    int seconds = -1;
    if (first != std::string::npos) {
        const char* begin = typed.data() + first;
        const char* end = typed.data() + last + 1;
        auto [ptr, ec] = std::from_chars(begin, end, seconds);
        if (ec != std::errc() || ptr != end) seconds = -1;
    }
    if (seconds < 0 || seconds > MAX_SECONDS) {
        engine::Log::Warningf("Send Test Notification: '{}' is not a number of seconds from 0 to {}", typed,
                              MAX_SECONDS);
        return false;
    }
    m_CheatCodeShowNotificationTime = seconds;
    return true;
}

} // namespace Kelvo
