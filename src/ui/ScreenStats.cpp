#include "ui/ScreenStats.h"

#include "data/PlayerSecret.h"
#include "ui/LocalizationWrapper.h"
#include "ui/ScreenDaily.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Kelvo {

std::vector<std::pair<std::string, std::string>> ScreenStats::Rows(const PlayerSecret& player, std::optional<int> today) {
    const PlayerStats& s = player.stats;
    // English: the labels are translated where they are shown.
    auto tr = [](const char* term) { return std::string(N_(term)); };
    // Without a confirmed day the streak is read as of the last day the game saw.
    const int day = today.value_or(std::max(s.dailySeenDay, s.dailyLastDay));
    return {
        {tr("Ball-sort levels won"), std::to_string(s.winsBallSort)},
        {tr("Screw-sort levels won"), std::to_string(s.winsScrewSort)},
        {tr("Daily puzzles won"), std::to_string(s.winsDaily)},
        {tr("Perfect wins"), std::to_string(s.perfectWins)},
        {tr("Hints used"), std::to_string(s.hintsUsed)},
        {tr("Daily streak"), std::to_string(ShownDailyStreak(s, day))},
        {tr("Best streak"), std::to_string(s.dailyBestStreak)},
        {tr("Total taps"), std::to_string(s.totalTaps)},
    };
}

void ScreenStats::Start() {
    if (m_Bound) return;
    m_Bound = true;
    SetEvent(btnClose.Get(), WhileAlive(this, &ScreenStats::Hide));
}

void ScreenStats::Show() {
    Start();
    ScreenUI::Show();
    const auto rows = Rows(*PlayerData(), ScreenDaily::Today());
    for (size_t i = 0; i < textValues.size() && i < rows.size(); ++i)
        if (textValues[i]) textValues[i]->text = rows[i].second;
}

} // namespace Kelvo
