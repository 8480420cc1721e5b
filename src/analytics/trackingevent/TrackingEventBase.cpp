#include "analytics/trackingevent/TrackingEventBase.h"

#include "core/Pool.h"
#include "data/Game.h"
#include "data/GameConfig.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"

namespace Kelvo::TrackingEvent {

std::shared_ptr<Kelvo::Game> Game::DataGame() const { return m_DataGame ? m_DataGame : Pool::Get<Kelvo::Game>(); }
std::shared_ptr<PlayerSecret> Game::DataPlayer() const {
    return m_DataPlayer ? m_DataPlayer : Pool::Get<PlayerSecret>();
}
GamePlayGroup* Game::DataGamePlay() const { return m_DataGamePlay ? m_DataGamePlay : Pool::Get<GamePlayGroup>(); }
std::shared_ptr<GameConfig> Game::DataConfig() const { return m_DataConfig ? m_DataConfig : Pool::Get<GameConfig>(); }

AnalyticParams Level::GetParams() const {
    AnalyticParams p = Game::GetParams();
    auto player = DataPlayer();
    p.Set("level", int32_t{player->GetLevelTracking()});
    p.Set("normal_level", int32_t{player->GetLevelModePlayInfo(std::string("NORMAL")).levelTracking});
    p.Set("boss_level", int32_t{player->bossMode.levelTracking});
    p.Set("special_level", int32_t{player->specialMode.levelTracking});
    p.Set("spare_gold", int32_t{player->gold});
    p.Set("play_mode", player->gameModeTracking.value_or(std::string()));
    return p;
}

AnalyticParams ResultLevel::GetParams() const {
    AnalyticParams p = Level::GetParams();
    auto player = DataPlayer();
    const LevelModePlayInfo& info = player->GetLevelModePlayInfo();
    p.Set("time", int32_t{DataGame()->TimeFinishLevel()});
    p.Set("session_count", int32_t{info.GetSessionCount(player->session)});
    p.Set("move_count", int32_t{info.countMove});
    return p;
}

AnalyticParams AdsPosition::GetParams() const {
    AnalyticParams p = Level::GetParams();
    p.Set("position", position);
    return p;
}

} // namespace Kelvo::TrackingEvent
