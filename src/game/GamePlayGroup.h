#pragma once
// Stands between the game flow and the two puzzles: the current game state,
// building the level the game controller chose on the right puzzle, the one
// sanctioned way to change the player record, and the feature questions the
// screens ask.
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"

#include "engine/core/Camera.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

class PlayerSecret;
class ResumeChecker;
namespace WSP {
struct LevelData;
class ListSpecialLevel;
struct SpecialLevelConfig;
} // namespace WSP

/// Which screen defines the moment of play. The screens framework sets it as
/// screens change; until a level starts it is None.
enum class GameState { None, InGame, Win, Lose, Other };

struct FeatureRewardItem {
    std::string name;
    int levelUnlock = 0;
};

class GamePlayGroup : public _BaseBehaviour, public IGroup {
public:
    static constexpr const char* SHOW_UP_ID = "GamePlayShowUp";
    static constexpr float SHOW_UP_SECONDS = 0.4f;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> uiCamera;
    /// The pointing hand of the tutorials.
    engine::Ref<engine::SceneObject> tutorialHand;
    std::vector<FeatureRewardItem> featureRewardItems;
    /// The special levels, offered at normal levels 8, 18, 28, ...
    std::shared_ptr<WSP::ListSpecialLevel> listSpecialLevel;
    engine::Ref<ResumeChecker> resumeChecker;
    /// Balls or screws animating right now; spawning a level resets it.
    int countMoving = 0;
    /// The UTC day of the daily puzzle on the board; nothing while a level of the progression is played.
    std::optional<int> dailyDay;
    bool IsDaily() const { return dailyDay.has_value(); }

    void LocateGroup() override;

    GameState gameState() const { return m_GameState; }
    void SetGameState(GameState state) { m_GameState = state; }
    bool IsInGame() const { return m_GameState == GameState::InGame; }
    bool IsWin() const { return m_GameState == GameState::Win; }
    /// The player's gameMode is null, empty or blank.
    bool IsEmptyGameMode() const;

    /// Runs the change (when given), mirrors the legacy level field, asks for a save.
    void SetPlayerData(const std::function<void(PlayerSecret&)>& action);

    // ---- building a level (exactly one puzzle is active afterwards)
    /// Screw sort when the level is 1 or a multiple of 5, else ball sort.
    void SetNewLevel(int level);
    void SetNewLevel(bool isGameplaySSP, int level);
    void SetNewNormalLevel();
    /// The screw-sort level numbered as the current normal level.
    void SetNewBossLevel();
    void SetNewLevelWithCompanion(int level);
    /// The hand-made level of the current normal level's special slot.
    void SetNewSpecialLevel();
    /// The daily puzzle's level on the ball-sort board.
    void SetNewDailyLevel(const WSP::LevelData& level, const std::string& name);
    /// Ends the level as won without playing it (the skip booster).
    void SetFinishPlay();

    /// The special slot's entry for the current normal level and its special
    /// number; null and 0 when the level is no slot (or there is no list).
    const WSP::SpecialLevelConfig* GetSpecialLevel(int& sLevel) const;
    void SetNextBossLevel();
    void SetBossLevelMatchNormalLevel();

    int GetLevelUnlockAddTube() const;
    bool IsHaveAddTube() const;
    bool IsHaveGiftBox() const;

    /// Fades the renderers in from 0 to their alpha; the caller may append to
    /// the returned sequence. A fade still running is completed first, so its
    /// renderers are back at their own alpha and its appended steps still run.
    engine::Sequence RunTweenShowUp(const std::vector<engine::SpriteRenderer*>& renders);
    /// Development aid: the main camera's visible width and height, as errors.
    void LogCameraSize() const;

private:
    GameState m_GameState = GameState::None;
};

} // namespace Kelvo
