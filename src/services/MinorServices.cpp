#include "services/MinorServices.h"

#include "data/IDataService.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace Kelvo {

std::string TimeModule::FormatDuration(double seconds) const {
    long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    return h > 0 ? fmt::format("{}:{:02}:{:02}", h, m, s) : fmt::format("{}:{:02}", m, s);
}

void LeaderBoardMock::ReportScore(const std::string& board, long long score) {
    engine::Log::Infof("LeaderBoard {}: {}", board, score);
}

long long ScoreModule::GetBestScore(const std::string& key) {
    const std::string text = m_Store.GetString("Score." + key, "0");
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

bool ScoreModule::SetScore(const std::string& key, long long score) {
    if (score <= GetBestScore(key)) return false;
    m_Store.SetString("Score." + key, std::to_string(score));
    m_Board.ReportScore(key, score);
    return true;
}

} // namespace Kelvo
