#pragma once
// The authored reminders: a pool of texts and the series scheduled each time the
// player leaves, from assets/config/notification_data.json.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kelvo {

enum class NotificationTimeType { Second = 0, Hour = 1, Day = 2 };

struct NotificationInfo {
    std::string message; ///< empty: a random text of the pool each time
    float time = 0;
    NotificationTimeType timeType = NotificationTimeType::Second;

    static constexpr auto Members();
};

class NotificationData {
public:
    static constexpr const char* RESOURCE_NAME = "NotificationData";
    static constexpr const char* FILE_PATH = "config/notification_data.json";

    std::vector<std::string> listMgs;
    std::vector<NotificationInfo> listInfo;

    static constexpr auto Members();

    /// The authored asset; nothing (with a log line) when the file is missing or malformed.
    static std::optional<NotificationData> Load(const std::string& path = FILE_PATH);

    /// A uniformly random text of the pool; empty when the pool is.
    std::string RandomMessage() const;
    /// Entry id's text, or a random one when it is empty; empty for an unknown id.
    std::string GetMessage(int id) const;
    /// Entry id's delay. Seconds, hours, days; any other type value counts as days.
    /// NaN and infinities pass through as they are: the scheduler refuses them.
    std::chrono::duration<double> GetTimeSpan(int id) const;
};

} // namespace Kelvo

// The members are listed once, for the JSON file and for the sheet import alike.
#include "data/JsonMembers.h"

namespace Kelvo {

constexpr auto NotificationInfo::Members() {
    return std::tuple{Member("message", &NotificationInfo::message), Member("time", &NotificationInfo::time),
                      Member("timeType", &NotificationInfo::timeType)};
}
constexpr auto NotificationData::Members() {
    return std::tuple{Member("listMgs", &NotificationData::listMgs), Member("listInfo", &NotificationData::listInfo)};
}

void to_json(nlohmann::ordered_json& j, const NotificationInfo& v);
void from_json(const nlohmann::ordered_json& j, NotificationInfo& v);
void to_json(nlohmann::ordered_json& j, const NotificationData& v);
void from_json(const nlohmann::ordered_json& j, NotificationData& v);

/// Names of the time types, for the sheet import.
constexpr std::array<std::pair<const char*, NotificationTimeType>, 3> EnumMembers(NotificationTimeType) {
    return {{{"Second", NotificationTimeType::Second}, {"Hour", NotificationTimeType::Hour},
             {"Day", NotificationTimeType::Day}}};
}

} // namespace Kelvo
