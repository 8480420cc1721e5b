#include "notifications/NotificationData.h"

#include "engine/core/JsonReader.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

namespace Kelvo {

void to_json(nlohmann::ordered_json& j, const NotificationInfo& v) { WriteMembers(j, v, NotificationInfo::Members()); }
void from_json(const nlohmann::ordered_json& j, NotificationInfo& v) { ReadMembers(j, v, NotificationInfo::Members()); }
void to_json(nlohmann::ordered_json& j, const NotificationData& v) { WriteMembers(j, v, NotificationData::Members()); }
void from_json(const nlohmann::ordered_json& j, NotificationData& v) { ReadMembers(j, v, NotificationData::Members()); }

std::optional<NotificationData> NotificationData::Load(const std::string& path) {
    std::string error;
    auto json = engine::Resources::LoadJson(path, error);
    if (!json) {
        engine::Log::Errorf("{}: '{}' {}; no reminders", RESOURCE_NAME, path, error);
        return std::nullopt;
    }
    NotificationData data;
    if (std::optional<engine::JsonError> problem = engine::TryReadJson([&] { from_json(*json, data); })) {
        engine::Log::Errorf("{}: '{}': {}; no reminders", RESOURCE_NAME, path, problem->Message());
        return std::nullopt;
    }
    return data;
}

std::string NotificationData::RandomMessage() const {
    if (listMgs.empty()) return {};
    return listMgs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(listMgs.size())))];
}

std::string NotificationData::GetMessage(int id) const {
    if (id < 0 || id >= static_cast<int>(listInfo.size())) return {};
    const std::string& message = listInfo[static_cast<size_t>(id)].message;
    return message.empty() ? RandomMessage() : message;
}

std::chrono::duration<double> NotificationData::GetTimeSpan(int id) const {
    if (id < 0 || id >= static_cast<int>(listInfo.size())) return std::chrono::duration<double>(0);
    const NotificationInfo& info = listInfo[static_cast<size_t>(id)];
    const double t = info.time;
    switch (info.timeType) {
    case NotificationTimeType::Second: return std::chrono::duration<double>(t);
    case NotificationTimeType::Hour: return std::chrono::duration<double>(t * 3600.0);
    default: return std::chrono::duration<double>(t * 86400.0);
    }
}

} // namespace Kelvo
