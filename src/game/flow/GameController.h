#pragma once
// Decides what the player plays next and reacts to the end of every level:
// loads the game scene that matches the feature switches, turns each request
// for a new game into a level mode (possibly through a popup), starts the level
// with its bookkeeping and analytics, and after a win moves the progress on.
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventListener.h"
#include "core/IEventStart.h"
#include "core/_BaseBehaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace Kelvo {

class Game;
class PlayerSecret;

class GameController : public _BaseBehaviour,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart {
public:
    /// A normal level to start at instead of the stored one (command line).
    int startLevel = 0;
    /// Builds the first level as this screw-sort level (command line, development).
    int startSspLevel = 0;

    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;

    /// The game scene for the switches: "Game-Skin-1" to "Game-Skin-5".
    static std::string ChooseGameScene(const Kelvo::Game& game);
    /// 0 to 9, then one digit followed only by zeros.
    static bool IsRoundNumber(int level);
    /// Normal levels 8, 18, 28, ...
    static bool IsSpecialSlot(int level);

    const std::vector<int>& ListLevelAdjust() const { return m_ListLevelAdjust; }
    const std::vector<int>& ListEventInterAdjust() const { return m_ListEventInterAdjust; }
    /// A level has started and not yet ended.
    bool IsLevelRunning() const { return m_IsLevelRunning; }

private:
    void OnSceneLoaded(const std::string& sceneName);
    void ChooseMode();
    void OnNewGameMode(std::string_view mode);
    /// The daily puzzle of `day`, played beside the progression: nothing of it moves on or is counted.
    void OnNewGameDaily(int day);
    /// The par result and the win counters of the level just won, for the record and the win screen.
    void CountWin(const std::string& mode);
    void StartLevel();
    void StartLevelAnalytics();
    void EndLevel();
    void OnPushShowInter(const EventParam& param);
    void PushCustom(const std::string& name);
    void SetPlayerData(const std::function<void(PlayerSecret&)>& action);

    std::vector<int> m_ListLevelAdjust;
    std::vector<int> m_ListLevelFirstTimeAdjust;
    std::vector<int> m_ListCompleteLevelFirstTimeAdjust;
    std::vector<int> m_ListEventInterAdjust;
    bool m_IsLevelRunning = false;
};

} // namespace Kelvo
