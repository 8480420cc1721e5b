#include "analytics/trackingevent/TrackingEvents.h"

#include "data/PlayerSecret.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>

namespace Kelvo::TrackingEvent {

AnalyticParams GameOver::GetParams() const {
    AnalyticParams p = ResultLevel::GetParams();
    p.Set("result", result);
    return p;
}

AnalyticParams ClickBtnUndo::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("isEnable", isEnable);
    return p;
}

AnalyticParams ClickBtnBuyBg1::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("buy", int32_t{isBuy ? 1 : 0});
    return p;
}

AnalyticParams RewardAdsBGUnlock::GetParams() const {
    AnalyticParams p = Level::GetParams();
    int32_t id = 0;
    auto [end, ec] = std::from_chars(bgID.data(), bgID.data() + bgID.size(), id);
    // A background id that is not a number leaves the parameter out instead of failing the event.
    if (ec == std::errc() && end == bgID.data() + bgID.size() && !bgID.empty()) p.Set("bg_id", id);
    else engine::Log::Warning("reward_ads_bg_unlock: background id \"" + bgID + "\" is not a number");
    return p;
}

AnalyticParams ClickBtnSwitchMode::GetParams() const {
    AnalyticParams p = Level::GetParams();
    auto player = DataPlayer();
    const int normalLevel = player->GetLevelModePlayInfo(std::string("NORMAL")).level;
    p.Set("count_sleep", int32_t{std::max(0, player->bossMode.levelUnlock - normalLevel)});
    return p;
}

} // namespace Kelvo::TrackingEvent
