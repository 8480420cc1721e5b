#include "game/flow/GameController.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "effects/FeedbackPorts.h"
#include "game/ComboCounter.h"
#include "game/GameMode.h"
#include "game/GamePlayGroup.h"
#include "game/flow/ShippedSwitches.h"
#include "services/ServicesConfig.h"
#include "services/ServicesController.h"
#include "ui/PlayAssist.h"
#include "ui/UIGroup.h"
#include "wsp/DailyDeal.h"
#include "wsp/ListSpecialLevel.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvo {

namespace {
bool Contains(const std::vector<int>& list, int64_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

void GameController::LocateController() { Controllers::Add<GameController>(this); }
bool GameController::IsActive() const { return sceneObject().activeInHierarchy(); }

void GameController::BehaviourAwake() {
    engine::Input::multiTouchEnabled = false;
    if (auto game = Game()) ApplyShippedSwitches(*game);
}

std::string GameController::ChooseGameScene(const Kelvo::Game& game) {
    if (game.isReskinVallor) return game.versionReskinVallor == 3 ? "Game-Skin-3" : "Game-Skin-2";
    if (game.isHaveShop) return game.isHaveCompanion ? "Game-Skin-5" : "Game-Skin-4";
    return "Game-Skin-1";
}

bool GameController::IsRoundNumber(int level) {
    if (level < 0) return false;
    int64_t unit = 1;
    while (unit * 10 <= level) unit *= 10;
    return level % unit == 0;
}

bool GameController::IsSpecialSlot(int level) { return WSP::ListSpecialLevel::IsSpecialLevel(level); }

void GameController::BehaviourStart() {
    auto game = Game();
    if (game->isCustomLevel || game->isSandBox) return;
    if (ServicesController* services = Services(); services && services->config && services->config->adjustEventConfig) {
        const AdjustAnalyticEventConfig& table = *services->config->adjustEventConfig;
        m_ListLevelAdjust = table.GetListValueEvent("play_level_", "", "");
        m_ListLevelFirstTimeAdjust = table.GetListValueEvent("play_level_first_time_", "", "");
        m_ListCompleteLevelFirstTimeAdjust = table.GetListValueEvent("complete_level_first_time_", "", "");
        m_ListEventInterAdjust = table.GetListValueEvent("inter_", "", "rev_inter");
    }
    const std::string sceneName = ChooseGameScene(*game);
    engine::Ref<GameController> self(this);
    engine::SceneManager::LoadSceneAdditiveAsync(sceneName, [self, sceneName](engine::Scene& scene) {
        if (!self) return;
        engine::SceneManager::SetActiveScene(&scene);
        self->OnSceneLoaded(sceneName);
    });
}

void GameController::OnSceneLoaded(const std::string& sceneName) {
    EventController::LocateGroup();
    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay) {
        engine::Log::Errorf("GameController: the scene {} has no gameplay group", sceneName);
        return;
    }
    auto player = PlayerData();
    player->GetLevelModePlayInfo("NORMAL");
    if (startLevel > 0) {
        const int level = startLevel;
        gameplay->SetPlayerData([level](PlayerSecret& p) { p.CheatSetLevel(level); });
        startLevel = 0;
    }
    if (player->bossMode.level == 1 && player->GetLevelModePlayInfo("NORMAL").level > 1)
        gameplay->SetBossLevelMatchNormalLevel();
    if (UIGroup* ui = UI(); ui && ui->ScreenShop()) {
        ui->ScreenShop()->CheckUpdateDataPlayer();
        ui->ScreenShop()->CheckPreUnlockShopBG();
    }
    EventController::RaiseEvent(EventList::GamePlay::SCENE_INIT);
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
}

void GameController::OnEventRaise(std::string_view gameEvent, EventParam param) {
    using G = EventList::GamePlay;
    if (gameEvent == G::NEW_GAME) {
        // A restart within the daily puzzle deals it again; once won or left, the progression goes on.
        if (GamePlayGroup* gameplay = GamePlay(); gameplay && gameplay->IsDaily())
            return EventController::RaiseEvent(G::NEW_GAME_DAILY, EventParam(Boxed(), Boxed(*gameplay->dailyDay)));
        ChooseMode();
    } else if (gameEvent == G::NEW_GAME_DAILY) {
        if (param.p0.IsInteger()) OnNewGameDaily(param.p0.AsInt());
    } else if (gameEvent == G::NEW_GAME_NORMAL) {
        OnNewGameMode(GameMode::NORMAL);
    } else if (gameEvent == G::NEW_GAME_SPECIAL) {
        OnNewGameMode(GameMode::SPECIAL);
    } else if (gameEvent == G::NEW_GAME_BOSS) {
        OnNewGameMode(GameMode::BOSS);
    } else if (gameEvent == G::LEVEL_WIN) {
        // Once per level: a skip's reward that lands after the natural win (or a
        // second report of it) must not move the progress on again.
        if (!m_IsLevelRunning) return;
        if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetGameState(GameState::Win);
        EndLevel();
        if (auto* confetti = Pool::Find<IConfettiGroup>())
            if (IConfetti* explosion = confetti->Explosion()) explosion->ShowRandomInArea();
    } else if (gameEvent == G::LEVEL_LOSE) {
        if (!m_IsLevelRunning) return;
        if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetGameState(GameState::Lose);
        EndLevel();
    } else if (gameEvent == G::LEVEL_SKIP) {
        if (!m_IsLevelRunning) return;
        if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetFinishPlay();
    } else if (gameEvent == EventList::Service::PUSH_SHOW_INTER) {
        OnPushShowInter(param);
    }
}

void GameController::ChooseMode() {
    using G = EventList::GamePlay;
    auto game = Game();
    auto player = PlayerData();
    const int normalLevel = player->GetLevelModePlayInfo("NORMAL").level;
    const bool specialDue = game->isHaveSpecialLevel && IsSpecialSlot(player->specialMode.level);
    const bool bossDue = game->isHaveBossLevel && normalLevel >= player->bossMode.levelUnlock;

    if (specialDue && GameMode::Is(player->gameMode, GameMode::SPECIAL))
        return EventController::RaiseEvent(G::NEW_GAME_SPECIAL);
    if (bossDue && GameMode::Is(player->gameMode, GameMode::BOSS)) return EventController::RaiseEvent(G::NEW_GAME_BOSS);

    UIGroup* ui = UI();
    if (specialDue) {
        if (game->isHaveSpecialLevelPopup && ui && ui->ScreenSpecialLevel()) {
            int sLevel = 0;
            GamePlayGroup* gameplay = GamePlay();
            const WSP::SpecialLevelConfig* config = gameplay ? gameplay->GetSpecialLevel(sLevel) : nullptr;
            ui->ScreenSpecialLevel()->specialLevel = config;
            if (gameplay) gameplay->SetPlayerData([sLevel](PlayerSecret& p) { p.specialMode.levelTracking = sLevel; });
            ui->ShowScreen(ui->ScreenSpecialLevel());
        } else {
            EventController::RaiseEvent(G::NEW_GAME_SPECIAL);
        }
        return;
    }
    if (bossDue) {
        if (game->isHaveBossLevelPopup && player->bossMode.level > 1 && ui && ui->ScreenBossLevel())
            ui->ShowScreen(ui->ScreenBossLevel());
        else
            EventController::RaiseEvent(G::NEW_GAME_BOSS);
        return;
    }
    EventController::RaiseEvent(G::NEW_GAME_NORMAL);
}

void GameController::SetPlayerData(const std::function<void(PlayerSecret&)>& action) {
    if (GamePlayGroup* gameplay = GamePlay()) return gameplay->SetPlayerData(action);
    // A custom-level run may have no game scene; the change and its save still happen.
    auto player = PlayerData();
    if (action) action(*player);
    player->level = player->GetLevelModePlayInfo("NORMAL").level;
    EventController::RaiseEvent(EventList::SAVE_DATA);
}

void GameController::OnNewGameMode(std::string_view mode) {
    GamePlayGroup* gameplay = GamePlay();
    auto game = Game();
    std::string chosen(mode);
    if (mode == GameMode::NORMAL) {
        // The open mode: a decided mode stays; an undecided one is the boss
        // level for a brand-new player when boss levels are on.
        auto player = PlayerData();
        if (!GameMode::IsEmpty(player->gameMode)) {
            chosen = *player->gameMode;
        } else {
            const bool firstBoss = game->isHaveBossLevel && player->GetLevelModePlayInfo("NORMAL").level == 1 &&
                                   player->bossMode.levelUnlock == 1;
            chosen = std::string(firstBoss ? GameMode::BOSS : GameMode::NORMAL);
        }
    }
    SetPlayerData([chosen](PlayerSecret& p) {
        p.gameMode = chosen;
        // Back from a daily puzzle: the level gets the tubes it had grown, not the daily's.
        if (p.stats.dailyHeldTubes >= 0) {
            p.wsp.minorTubeLevel = p.stats.dailyHeldTubes;
            p.stats.dailyHeldTubes = -1;
        }
    });
    if (gameplay) gameplay->SetGameState(GameState::InGame);
    StartLevel();
}

void GameController::OnNewGameDaily(int day) {
    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay || day < WSP::DailyDeal::FIRST_DAY || day > WSP::DailyDeal::LAST_DAY) return;
    gameplay->dailyDay = day;
    SetPlayerData([](PlayerSecret& p) {
        // Held once, when the daily comes in: a restart of the daily keeps the tubes grown in it.
        if (p.stats.dailyHeldTubes < 0) {
            p.stats.dailyHeldTubes = p.wsp.minorTubeLevel;
            p.wsp.minorTubeLevel = 0;
        }
    });
    gameplay->SetGameState(GameState::InGame);
    Game()->SetTimeStartLevel();
    m_IsLevelRunning = true;
    for (ComboCounter* combo : engine::FindObjectsOfType<ComboCounter>(true)) combo->SetIsFreeze(false);
    const WSP::DailyLevel deal = WSP::DailyDeal::Deal(day);
    const std::string date = WSP::DailyDeal::DateText(day);
    gameplay->SetNewDailyLevel(deal.levelData, "Daily-" + date);
    engine::Log::WarningDetailf("Game: daily puzzle {}", date);
}

void GameController::CountWin(const std::string& mode) {
    GamePlayGroup* gameplay = GamePlay();
    UIGroup* ui = UI();
    auto* balls = Pool::Get<WSP::WaterSortPuzzle>();
    const bool ballSort = balls && balls->IsActive();
    PlayAssist* assist = ui && ui->ScreenInGame() ? ui->ScreenInGame()->assist.Get() : nullptr;
    auto player = PlayerData();

    WinSummary summary;
    WinTally tally;
    if (ballSort && assist) {
        tally.taps = assist->tapsMade();
        tally.par = assist->par();
        tally.played = balls->IsLevelWon();
        summary.counted = tally.played;
        summary.taps = tally.taps;
        summary.par = tally.par;
    } else {
        tally.played = false;
    }
    const bool daily = gameplay && gameplay->IsDaily();
    std::string key;
    WinKind kind = ballSort ? WinKind::BallSort : WinKind::ScrewSort;
    if (daily) {
        kind = WinKind::Daily;
        summary.daily = true;
        summary.date = WSP::DailyDeal::DateText(*gameplay->dailyDay);
        key = "daily " + summary.date;
    } else if (mode == GameMode::NORMAL) {
        summary.level = player->GetLevelModePlayInfo("NORMAL").level;
        key = std::to_string(summary.level);
    } else if (mode == GameMode::SPECIAL) {
        key = "special " + std::to_string(player->specialMode.level);
    }
    const int day = daily ? *gameplay->dailyDay : 0;
    SetPlayerData([&](PlayerSecret& p) {
        summary.perfect = RecordWin(p.stats, kind, key, tally);
        if (!daily) return;
        const DailyWinResult result = RecordDailyWin(p.stats, day);
        summary.dailyPrize = result.firstToday;
        summary.streak = result.streak;
    });
    if (ui)
        if (ScreenLevelWin* win = ui->ScreenLevelWin()) win->summary = summary;
}

void GameController::StartLevel() {
    auto game = Game();
    game->SetTimeStartLevel();
    m_IsLevelRunning = true;
    // A combo frozen at the end of the last level must not carry into this one.
    for (ComboCounter* combo : engine::FindObjectsOfType<ComboCounter>(true)) combo->SetIsFreeze(false);
    StartLevelAnalytics();
    if (game->isCustomLevel) return;

    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay) return;
    auto player = PlayerData();
    const int normalLevel = player->GetLevelModePlayInfo("NORMAL").level;
    if (startSspLevel > 0) {
        const int level = startSspLevel;
        startSspLevel = 0;
        gameplay->SetNewLevel(true, level);
    } else if (GameMode::Is(player->gameMode, GameMode::SPECIAL)) {
        gameplay->SetNewSpecialLevel();
    } else if (GameMode::Is(player->gameMode, GameMode::BOSS)) {
        gameplay->SetNewBossLevel();
    } else if (game->isHaveCompanion) {
        gameplay->SetNewLevelWithCompanion(normalLevel);
    } else if (game->isHaveBossLevel) {
        gameplay->SetNewNormalLevel();
    } else {
        gameplay->SetNewLevel(normalLevel);
    }
    // Kept whatever the log filter: the one line that says which level a run is on.
    engine::Log::WarningDetailf("Game: level {} ({})", normalLevel, player->gameMode.value_or(""));
}

void GameController::StartLevelAnalytics() {
    auto player = PlayerData();
    const bool firstBoss = GameMode::Is(player->gameMode, GameMode::BOSS) && player->bossMode.level == 1;
    bool firstTime = false;
    SetPlayerData([&firstTime, firstBoss](PlayerSecret& p) {
        p.gameModeTracking = p.gameMode;
        firstTime = p.GetLevelModePlayInfo().UpdateNewLevel(p);
        // The first boss level counts as normal level 1 too.
        if (firstBoss) p.GetLevelModePlayInfo("NORMAL").UpdateNewLevel(p);
    });
    if (!GameMode::Is(player->gameMode, GameMode::NORMAL) && !firstBoss) return;

    ServicesController* services = Services();
    const int tracked = player->GetLevelTracking();
    if (firstTime) {
        if (services) services->PushEvent(TrackingEvent::PlayLevelFirstTime());
        if (Contains(m_ListLevelFirstTimeAdjust, tracked)) PushCustom(fmt::format("play_level_first_time_{}", tracked));
        if (services) services->SetUserProperty("Level", std::to_string(tracked));
    }
    if (services) services->PushEvent(TrackingEvent::PlayLevel());
    if (IsRoundNumber(tracked) || Contains(m_ListLevelAdjust, tracked)) PushCustom(fmt::format("play_level_{}", tracked));
    EventController::RaiseEvent(EventList::SAVE_DATA);
}

void GameController::EndLevel() {
    m_IsLevelRunning = false;
    auto game = Game();
    game->SetTimeEndLevel();
    GamePlayGroup* gameplay = GamePlay();
    ServicesController* services = Services();
    const bool won = gameplay && gameplay->IsWin();
    if (services) {
        TrackingEvent::GameOver over;
        over.result = won;
        services->PushEvent(over);
    }
    if (!won) return;

    auto player = PlayerData();
    const std::string mode = player->gameMode.value_or("");
    CountWin(mode);
    if (GamePlayGroup* g = GamePlay(); g && g->IsDaily()) {
        // Nothing of the progression moves: the win screen's way on plays the level the daily was started from.
        if (UIGroup* ui = UI())
            if (ScreenLevelWin* win = ui->ScreenLevelWin()) win->gameMode = "DAILY";
        g->dailyDay.reset();
        return;
    }
    if (mode == GameMode::NORMAL || (mode == GameMode::BOSS && player->bossMode.levelTracking == 1)) {
        const int tracked = player->GetLevelModePlayInfo("NORMAL").levelTracking;
        if (tracked != player->GetLevelModePlayInfo("NORMAL").levelCompleteFirstTime) {
            gameplay->SetPlayerData(
                [tracked](PlayerSecret& p) { p.GetLevelModePlayInfo("NORMAL").levelCompleteFirstTime = tracked; });
            if (Contains(m_ListCompleteLevelFirstTimeAdjust, tracked))
                PushCustom(fmt::format("complete_level_first_time_{}", tracked));
        }
    }
    if (UIGroup* ui = UI())
        if (ScreenLevelWin* win = ui->ScreenLevelWin()) win->gameMode = mode;

    if (mode == GameMode::NORMAL) {
        gameplay->SetPlayerData([](PlayerSecret& p) {
            LevelModePlayInfo& normal = p.GetLevelModePlayInfo("NORMAL");
            normal.level = SaturatingAdd(normal.level, 1);
            p.specialMode.level = normal.level;
        });
    } else if (mode == GameMode::SPECIAL) {
        if (services) services->PushEvent(TrackingEvent::EndSpecialLevel());
        gameplay->SetPlayerData([](PlayerSecret& p) { p.specialMode.level = SaturatingAdd(p.specialMode.level, 1); });
    } else if (mode == GameMode::BOSS) {
        if (services) services->PushEvent(TrackingEvent::EndBossLevel());
        gameplay->SetNextBossLevel();
    }
    gameplay->SetPlayerData([](PlayerSecret& p) { p.gameMode = std::string(); });
}

void GameController::OnPushShowInter(const EventParam& param) {
    // Only a whole count says which interstitial this was; anything else is ignored.
    if (!param.p0.IsInteger()) return;
    const int64_t count = param.p0.AsInt64();
    if (Contains(m_ListEventInterAdjust, count)) PushCustom(fmt::format("inter_{}", count));
}

void GameController::PushCustom(const std::string& name) {
    if (ServicesController* services = Services()) services->PushEvent(name, 1.f);
}

} // namespace Kelvo
