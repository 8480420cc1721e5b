#include "analytics/RetentionModule.h"

#include "data/IDataService.h"
#include "analytics/ITimeServer.h"

#include <charconv>
#include <optional>

namespace Kelvo {
namespace {

std::optional<int64_t> ParseTicks(const std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::chrono::local_days Date(LocalDateTime t) { return std::chrono::floor<std::chrono::days>(t); }

} // namespace

void RetentionModule::UpdateTimeNow() {
    const LocalDateTime now = m_Time.GetTimeNowToLocal();
    const int64_t nowTicks = LocalClock::ToTicks(now);
    auto stored = [&](const char* key) { return ParseTicks(m_Data.GetString(key, std::string())); };

    std::optional<int64_t> first = m_Data.HasKey(FIRST_TIME_KEY) ? stored(FIRST_TIME_KEY) : std::nullopt;
    if (first) {
        m_FirstTime = LocalClock::FromTicks(*first);
        m_LastTime = LocalClock::FromTicks(stored(LAST_TIME_KEY).value_or(nowTicks));
    } else {
        // Absent, or not a tick count any more: this is the first confirmed day.
        m_FirstTime = m_LastTime = now;
        m_Data.SetString(FIRST_TIME_KEY, std::to_string(nowTicks));
        m_Data.SetString(LAST_TIME_KEY, std::to_string(nowTicks));
    }
    m_CountDate = m_Data.GetInt(COUNT_DATE_KEY, 1);
    m_CountDay = m_Data.GetInt(COUNT_DAY_KEY, 1);

    if (Date(m_LastTime) != Date(now)) ++m_CountDate;
    m_Data.SetString(LAST_TIME_KEY, std::to_string(nowTicks));

    // Calendar days, not 24-hour periods: 23:50 to 00:10 is the next day.
    const auto d = (Date(now) - Date(m_FirstTime)).count();
    if (d >= 0) m_CountDay = static_cast<int>(d + 1);

    m_Data.SetInt(COUNT_DATE_KEY, m_CountDate);
    m_Data.SetInt(COUNT_DAY_KEY, m_CountDay);
}

} // namespace Kelvo
