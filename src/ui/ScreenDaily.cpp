/*
 * Works out which daily puzzle day is current and keeps the popup in step with it. Today gathers
 * the device time, the server time when there is one and the time policy, and ConfirmedDailyDay
 * turns them into a day or nothing. Refresh stores that day in m_Day and redraws, Update looks for
 * a change once a second, and OnPlay starts the stored day, so the player gets the puzzle whose
 * date was on show.
 */
#include "ui/ScreenDaily.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "services/TimeServerModule.h"
#include "ui/LocalizationWrapper.h"
#include "ui/ScreenSetting.h"
#include "ui/UIGroup.h"
#include "ui/results/ResultScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <chrono>

namespace Kelvo {
namespace {

std::int64_t SystemSeconds() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
}

} // namespace

std::function<std::int64_t()> ScreenDaily::deviceClock = SystemSeconds;

std::optional<int> ScreenDaily::Today() {
    DailyClock clock;
    // An emptied deviceClock falls back to the system clock.
    clock.deviceSeconds = deviceClock ? deviceClock() : SystemSeconds();
    if (ServicesController* services = _BaseBehaviour::Services()) {
        ITimeServer& time = services->TimeServer();
        if (time.IsHaveTimeNow())
            clock.serverSeconds = std::chrono::floor<std::chrono::seconds>(time.GetTimeNow()).time_since_epoch().count();
        // Only a server answer confirms the time under the online policy.
        if (auto* module = dynamic_cast<const TimeServerModule*>(&time))
            clock.deviceConfirms = module->checkType() != TimeCheckType::AllOnline;
    }
    return ConfirmedDailyDay(clock, _BaseBehaviour::PlayerData()->stats.dailySeenDay);
}

void ScreenDaily::Start() {
    if (m_Bound) return;
    m_Bound = true;
    SetEvent(btnClose.Get(), WhileAlive(this, &ScreenDaily::Hide));
    SetEvent(btnPlay.Get(), WhileAlive(this, &ScreenDaily::OnPlay));
}

void ScreenDaily::Show() {
    // The buttons are bound before the first showing; m_Bound keeps a later Start from binding
    // them again.
    Start();
    ScreenUI::Show();
    Refresh();
    // Waiting for the time server: ask it now rather than at its next round.
    if (!m_Day)
        if (ServicesController* services = Services()) services->RequestTimeServer();
}

void ScreenDaily::Update() {
    // The day turns over, or the server answers, while the popup is open.
    if (!IsShow || engine::Time::realtimeSinceStartup < m_NextCheck) return;
    // At most one check a second: a check at 12.3 sets the next to 13.3, and the frames between
    // return early.
    m_NextCheck = engine::Time::realtimeSinceStartup + 1.0;
    // Compares the optionals, so gaining or losing the confirmed day redraws just as a new date
    // does.
    if (Today() != m_Day) Refresh();
}

void ScreenDaily::Refresh() {
    m_NextCheck = engine::Time::realtimeSinceStartup + 1.0;
    m_Day = Today();
    auto player = PlayerData();
    if (!m_Day) {
        // Dropped with the day, so shownPar has no par to give while the time is awaited.
        m_Deal.reset();
        LocalizationWrapper::Caption(textDate.Get(), "Waiting for the time server");
        LocalizationWrapper::Caption(textPar.Get(), "Connect to play today's puzzle");
        LocalizationWrapper::Translation(textStreak.Get(), "Best streak {0}",
                                         {{"0", std::to_string(player->stats.dailyBestStreak)}});
        if (textPrize) textPrize->text.clear();
        if (btnPlay) btnPlay->SetInteractable(false);
        return;
    }
    const int day = *m_Day;
    // Seen once, the day stays: a device clock set back later cannot bring back an older one.
    if (day > player->stats.dailySeenDay)
        if (GamePlayGroup* gameplay = GamePlay())
            gameplay->SetPlayerData([day](PlayerSecret& p) { p.stats.dailySeenDay = std::max(p.stats.dailySeenDay, day); });
    // The puzzle is dealt again only when the day changes; a refresh on the same day reuses the
    // kept one and its par.
    if (!m_Deal || m_Deal->day != day) m_Deal = WSP::DailyDeal::Deal(day);
    const PlayerStats& stats = player->stats;
    // A win on a later day counts too: with dailyLastDay 101 and day 100 the prize shows as taken.
    const bool wonToday = stats.dailyLastDay >= day;
    if (textDate) textDate->text = WSP::DailyDeal::DateText(day);
    if (m_Deal->par)
        LocalizationWrapper::Translation(textPar.Get(), "Par {0} taps", {{"0", std::to_string(*m_Deal->par)}});
    else LocalizationWrapper::Caption(textPar.Get(), "Par unknown");
    LocalizationWrapper::Translation(textStreak.Get(), "Streak {0} \xC2\xB7 best {1}",
                                     {{"0", std::to_string(ShownDailyStreak(stats, day))},
                                      {"1", std::to_string(stats.dailyBestStreak)}});
    if (wonToday) LocalizationWrapper::Caption(textPrize.Get(), "Today's prize is taken");
    else
        LocalizationWrapper::Translation(textPrize.Get(), "Win today: {0} <sprite name=coin>",
                                         {{"0", std::to_string(ScreenLevelWin::DAILY_PRIZE_GOLD)}});
    LocalizationWrapper::Caption(textPlay.Get(), wonToday ? "Play again" : "Play");
    if (btnPlay) btnPlay->SetInteractable(true);
}

void ScreenDaily::OnPlay() {
    if (!m_Day) return;
    // Copied before the screens are hidden, so the event carries the day that was on show at the
    // tap.
    const int day = *m_Day;
    if (UIGroup* ui = UI()) {
        ui->HideScreen(ui->ScreenSetting(), false);
        ui->HideScreen(this, false);
    }
    // The first slot stays empty and the day travels in the second, where a listener has to read
    // it.
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_DAILY, EventParam(Boxed(), Boxed(day)));
}

} // namespace Kelvo
