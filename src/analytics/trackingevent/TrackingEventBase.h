#pragma once
// The bases of the game's analytics events: the game data they read, the six
// level parameters, the level result and the ad placement.
#include "analytics/AnalyticEvent.h"

#include <memory>
#include <string>

namespace Kelvo {
class Game;
class PlayerSecret;
class GamePlayGroup;
class GameConfig;
} // namespace Kelvo

namespace Kelvo::TrackingEvent {

class Game : public AnalyticEvent {
public:
    std::string Name() const override { return "GAME"; }

    /// Set only by tests; otherwise the objects registered in the pool are read.
    std::shared_ptr<Kelvo::Game> m_DataGame;
    std::shared_ptr<PlayerSecret> m_DataPlayer;
    GamePlayGroup* m_DataGamePlay = nullptr;
    std::shared_ptr<GameConfig> m_DataConfig;

    std::shared_ptr<Kelvo::Game> DataGame() const;
    std::shared_ptr<PlayerSecret> DataPlayer() const;
    GamePlayGroup* DataGamePlay() const;
    std::shared_ptr<GameConfig> DataConfig() const;
};

/// "level", "normal_level", "boss_level", "special_level", "spare_gold", "play_mode".
class Level : public Game {
public:
    std::string Name() const override { return "LEVEL"; }
    AnalyticParams GetParams() const override;
};

/// Level parameters, then "time", "session_count", "move_count".
class ResultLevel : public Level {
public:
    std::string Name() const override { return "RESULT_LEVEL"; }
    AnalyticParams GetParams() const override;
};

/// Level parameters, then "position".
class AdsPosition : public Level {
public:
    std::string position;
    std::string Name() const override { return "ADS_POSITION"; }
    AnalyticParams GetParams() const override;
};

} // namespace Kelvo::TrackingEvent
