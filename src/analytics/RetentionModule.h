#pragma once
// Day counters of the player's return, updated whenever the time is confirmed:
// "Dx" counts the distinct calendar days seen, "Dy" is the calendar day number
// since the first one (1 on that day). Both are 1 until the first confirmation.
#include "data/LocalClock.h"

namespace Kelvo {

class IDataService;
class ITimeServer;

class RetentionModule {
public:
    static constexpr const char* FIRST_TIME_KEY = "Retention.FirstTime";
    static constexpr const char* LAST_TIME_KEY = "Retention.LastTime";
    static constexpr const char* COUNT_DATE_KEY = "Retention.CountDate";
    static constexpr const char* COUNT_DAY_KEY = "Retention.CountDay";

    RetentionModule(IDataService& data, ITimeServer& time) : m_Data(data), m_Time(time) {}

    void UpdateTimeNow();
    int CountDate() const { return m_CountDate; }
    int CountDay() const { return m_CountDay; }

private:
    IDataService& m_Data;
    ITimeServer& m_Time;
    LocalDateTime m_FirstTime = LocalClock::Origin();
    LocalDateTime m_LastTime = LocalClock::Origin();
    int m_CountDate = 1;
    int m_CountDay = 1;
};

} // namespace Kelvo
