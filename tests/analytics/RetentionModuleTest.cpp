#include "analytics/RetentionModule.h"
#include "data/PrefsModule.h"
#include "analytics/ITimeServer.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Kelvo;
using namespace std::chrono;

namespace {

class DrivenTime final : public ITimeServer {
public:
    LocalDateTime now;
    void SetCheckType(TimeCheckType) override {}
    void RequestTimeAuto(float, std::function<void(bool)>) override {}
    void RequestTimeNow(std::function<void(bool)>) override {}
    bool IsHaveTimeNow() const override { return true; }
    LocalDateTime GetTimeNowToLocal() const override { return now; }
    UtcDateTime GetTimeNow() const override { return UtcDateTime(now.time_since_epoch()); }
    void SetServerURL(const std::string&) override {}
};

LocalDateTime At(int y, unsigned m, unsigned d, int hour, int minute) {
    return LocalDateTime{local_days{year{y} / month{m} / day{d}} + hours(hour) + minutes(minute)};
}

} // namespace

TEST(RetentionModule, CountsCalendarDaysSeenAndDaysSinceTheFirst) {
    TestWorld world;
    PrefsModule store;
    DrivenTime time;
    RetentionModule retention(store, time);
    EXPECT_EQ(retention.CountDate(), 1);
    EXPECT_EQ(retention.CountDay(), 1);

    struct Step {
        LocalDateTime now;
        int dx, dy;
        const char* what;
    };
    const Step steps[] = {
        {At(2026, 3, 10, 23, 50), 1, 1, "first confirmed day"},
        {At(2026, 3, 10, 23, 59), 1, 1, "same day again"},
        {At(2026, 3, 11, 0, 10), 2, 2, "next calendar day, twenty minutes later"},
        {At(2026, 3, 14, 12, 0), 3, 5, "two days skipped"},
        {At(2026, 3, 1, 12, 0), 4, 5, "clock set before the first time keeps the day number"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        time.now = s.now;
        retention.UpdateTimeNow();
        EXPECT_EQ(retention.CountDate(), s.dx);
        EXPECT_EQ(retention.CountDay(), s.dy);
    }

    // A later run reads what was stored.
    RetentionModule again(store, time);
    time.now = At(2026, 3, 14, 13, 0);
    again.UpdateTimeNow();
    EXPECT_EQ(again.CountDay(), 5);
    EXPECT_EQ(store.GetString(RetentionModule::FIRST_TIME_KEY, ""),
              std::to_string(LocalClock::ToTicks(At(2026, 3, 10, 23, 50))));
}
