#pragma once
// Stands between the game flow and the two puzzles: the current game state,
// the one sanctioned way to change the player record, and the feature
// questions the screens ask.
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"

#include "engine/core/Camera.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo {

class PlayerSecret;
namespace WSP {
class ListSpecialLevel;
}

/// Which screen defines the moment of play. The screens framework sets it as
/// screens change; until a level starts it is None.
enum class GameState { None, InGame, Win, Lose, Other };

struct FeatureRewardItem {
    std::string name;
    int levelUnlock = 0;
};

class GamePlayGroup : public _BaseBehaviour, public IGroup {
public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> uiCamera;
    /// The pointing hand of the tutorials.
    engine::Ref<engine::SceneObject> tutorialHand;
    std::vector<FeatureRewardItem> featureRewardItems;
    /// The special levels, offered at normal levels 8, 18, 28, ...
    std::shared_ptr<WSP::ListSpecialLevel> listSpecialLevel;
    /// Balls or screws animating right now; spawning a level resets it.
    int countMoving = 0;

    void LocateGroup() override;

    GameState gameState() const { return m_GameState; }
    void SetGameState(GameState state) { m_GameState = state; }
    bool IsInGame() const { return m_GameState == GameState::InGame; }
    bool IsWin() const { return m_GameState == GameState::Win; }

    /// Runs the change (when given), mirrors the legacy level field, asks for a save.
    void SetPlayerData(const std::function<void(PlayerSecret&)>& action);

    int GetLevelUnlockAddTube() const;
    bool IsHaveAddTube() const;
    bool IsHaveGiftBox() const;

private:
    GameState m_GameState = GameState::None;
};

} // namespace Kelvo
