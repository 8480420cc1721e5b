#pragma once
// The ball-sort board: builds a level from data, turns taps into lifts and
// moves, keeps the move bookkeeping, detects completed tubes and the win, and
// offers undo, the bonus tube and the shuffle.
//
// [SECTIONS] spawn · input and taps · bookkeeping and win · hints ·
//            undo and boosters · layout and camera
#include "core/IGroup.h"
#include "core/_BaseBehaviour.h"
#include "wsp/MoveHistory.h"
#include "wsp/gen/LevelData.h"

#include "engine/core/Camera.h"
#include "engine/core/SpriteRenderer.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo {
class PlayerSecret;
}

namespace Kelvo::WSP {

class Ball;
class Tube;
class ListBallColorConfig;
class ListCustomLevel;
class CustomLevel;
class AutoSolveBoard;

class WaterSortPuzzle : public _BaseBehaviour, public IGroup {
public:
    // ---- authored ----
    std::shared_ptr<ListBallColorConfig> listColorReskinV3;
    std::shared_ptr<ListBallColorConfig> listColorV0, listColorReskinV1, listColorReskinV2, listColorReskinV70;
    engine::Ref<engine::SceneObject> tubeTemplate;
    engine::Ref<engine::SceneObject> ballTemplate;
    engine::Ref<engine::SceneObject> sampleRow0, sampleRow1, sampleRow2;
    LevelData levelTutorial;
    engine::Ref<ListCustomLevel> listCustomLevel;
    /// (smallest tube count, rows), increasing.
    std::vector<std::pair<int, int>> numberTubeToRows;
    /// Where the level data of a level number comes from; the catalogue sets it.
    std::function<LevelData(int level)> levelSource;

    // ---- state ----
    CustomLevel* customLevel = nullptr;
    std::shared_ptr<ListBallColorConfig> listColor;
    MoveHistory moveHistory;
    LevelData levelData;
    std::vector<Tube*> listTube;
    std::vector<Ball*> listBall;
    Ball* currentBall = nullptr;
    bool isCanMove = true;
    bool isSelectingBall = false;
    bool isShowHintCanMove = false;
    bool isBlindMode = false;
    Tube* bonusTubeAdded = nullptr;
    bool isSwapGameMode = false;
    int currentLevel = 0;
    engine::Ref<engine::SceneObject> m_LevelObject;
    std::vector<int> m_ListColorComplete;
    static bool IsLocated;

    static constexpr float ROW_PITCH = 5.5f;
    static constexpr float PICK_DISTANCE = 1.0f;

    void LocateGroup() override;
    bool IsActive() const;

    // ---- spawn ----
    void SpawnLevel(int level);
    void SpawnLevel(const LevelData& data, const std::string& levelName,
                    std::shared_ptr<ListBallColorConfig> palette, bool blindMode);
    LevelData GetLevelData(int level) const;
    void PostSpawnLevel();
    std::vector<engine::SpriteRenderer*> GetSpriteRenderers() const;

    // ---- taps ----
    void Update() override;
    void OnTubeTapped(Tube& tube);

    // ---- bookkeeping and win ----
    void CheckWin();
    void OnWinLevel();
    int GetCountTubeContain(int colorID) const;
    void SetPlayerData(const std::function<void(PlayerSecret&)>& action);
    void SetIsCanMove(bool flag) { isCanMove = flag; }
    void OnBallBringUp();
    void OnBallPutDown(bool isUndo);
    void OnBallChangeTube(bool isUndo);
    void OnTubeComplete(Tube& tube);
    void CheckShowCompleteConfetti(Tube& tube);

    // ---- hints ----
    void CheckShowHintCanMove();
    void HideHintCanMove();

    // ---- undo and boosters ----
    bool IsCanUndoLastMove() const;
    void UndoLastMove();
    bool IsCanAddTube() const;
    void AddTube();
    void SetFreeAddTube();
    void OnFreeAddTubeClick();
    Tube* GetBonusAddTube();
    void SetBonusAddTube(int addTubeLevel);
    void RemoveBonusAddTube();
    std::vector<int> GetListBallColorCanShuffle();
    bool IsCanShuffle();
    void ShuffleUnmatchColor();

    // ---- layout and camera ----
    void SetListTubePosition();
    void SetCameraFitLevelSize(engine::Vector2 levelSize, float scale);
    int RowsFor(int tubeCount) const;

    /// Builds a fresh tube from the template under the level object.
    Tube* CreateTube(int index);
    /// Starts a level object with the given name, clearing the previous level.
    void ClearLevel();
    void BeginLevelObject(const std::string& levelName, std::shared_ptr<ListBallColorConfig> palette,
                          bool blindMode, const LevelData& data);

private:
    void SelectBallMoveUp(Tube& tube);
    void SelectBallReturnDown(Tube& tube);
    void SelectBallMoveToThisTube(Tube& to);
    Tube* PickTube(engine::Vector2 world) const;
    engine::Camera* MainCamera() const;
};

} // namespace Kelvo::WSP
