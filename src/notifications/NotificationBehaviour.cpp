#include "notifications/NotificationBehaviour.h"

#include "notifications/BaseNotification.h"
#include "notifications/NotificationData.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Kelvo {

bool NotificationBehaviour::s_IsAuthorizationRequested = false;

std::shared_ptr<NotificationData> NotificationBehaviour::Data() {
    // A file that cannot be read is not tried again every time the player leaves.
    if (!m_IsDataRead) {
        m_IsDataRead = true;
        if (auto loaded = NotificationData::Load()) m_Data = std::make_shared<NotificationData>(std::move(*loaded));
    }
    return m_Data;
}

void NotificationBehaviour::SetData(std::shared_ptr<NotificationData> data) {
    m_IsDataRead = true;
    m_Data = std::move(data);
}

std::shared_ptr<BaseNotification> NotificationBehaviour::Backend() {
    if (!m_Backend) m_Backend = std::make_shared<BaseNotification>();
    return m_Backend;
}

void NotificationBehaviour::Init() {
    Backend()->Init();
    m_IsInit = true;
}

void NotificationBehaviour::RequestAuthorization() {
    if (s_IsAuthorizationRequested) return;
    s_IsAuthorizationRequested = true;
    Backend()->RequestAuthorization();
}

void NotificationBehaviour::OnApplicationPause(bool paused) {
    if (paused) ScheduleAll();
}

void NotificationBehaviour::OnApplicationQuit() { ScheduleAll(); }

void NotificationBehaviour::ScheduleAll() {
    std::shared_ptr<NotificationData> data = Data();
    if (!data || !m_IsInit) return;
    BaseNotification& backend = *Backend();
    backend.CancelAllNotification();
    if (backend.m_CheatCodeShowNotificationTime != 0)
        Schedule(backend, data->RandomMessage(), std::chrono::duration<double>(backend.m_CheatCodeShowNotificationTime),
                 -1);
    for (int id = 0; id < static_cast<int>(data->listInfo.size()); ++id)
        Schedule(backend, data->GetMessage(id), data->GetTimeSpan(id), id);
}

void NotificationBehaviour::Schedule(BaseNotification& backend, const std::string& message,
                                     std::chrono::duration<double> delay, int entry) {
    const double seconds = delay.count();
    const std::string which = entry < 0 ? std::string("test reminder") : "reminder " + std::to_string(entry);
    if (message.empty()) {
        engine::Log::Warningf("Notification: {} skipped, it has no text and the message pool is empty", which);
        return;
    }
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > MAX_DELAY_SECONDS) {
        engine::Log::Warningf("Notification: {} skipped, its delay of {} s is not from 0 to {} s", which, seconds,
                              MAX_DELAY_SECONDS);
        return;
    }
    backend.ScheduleNotification(BaseNotification::GameName(), message, delay);
}

} // namespace Kelvo
