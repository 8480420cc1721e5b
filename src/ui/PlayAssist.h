#pragma once
// The in-game screen's help on ball-sort levels, backed by the exact solver:
// the move count beside the level's par, the hint button that lights the next
// move of a plan, and the notice that the board can no longer be won. Every
// answer is worked out off the main thread and only lands while the board
// still stands as it was asked about.
#include "core/Rx.h"
#include "ui/ScreenBehaviour.h"

#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
class SceneObject;
} // namespace engine

namespace Kelvo {
namespace WSP {
class BoardAnalysis;
struct BoardSnapshot;
class Tube;
class Ball;
class WaterSortPuzzle;
} // namespace WSP

class PlayAssist : public ScreenBehaviour {
public:
    static constexpr const char* TEXT_DEAD_END = "No way to win from here \xE2\x80\x94 undo or restart";
    static constexpr const char* TEXT_NO_HINT = "No sure hint here yet";
    static constexpr const char* EVENT_HINT_USED = "hint_used";
    static constexpr const char* EVENT_DEAD_END = "dead_end";
    static constexpr const char* TWEEN_PULSE = "TWEEN_DEAD_END_PULSE";
    /// The source's badge bobs upward, as a ball lifted out of it would.
    static constexpr const char* TWEEN_HINT_SOURCE = "TWEEN_HINT_SOURCE";

    // ---- authored
    engine::Ref<engine::Text> textPar;
    engine::Ref<engine::Button> btnHint;
    /// Pulsed on a dead end.
    std::vector<engine::Ref<engine::SceneObject>> pulseTargets;
    /// Seconds any one question may take before it counts as unanswered.
    double solveSeconds = 8.0;

    PlayAssist();
    ~PlayAssist() override;

    /// The screen was shown: on a new board forget everything about the last
    /// one and ask for par; the same board (a mode swap back) keeps its count.
    void OnLevelShown();
    /// The level number analytics report.
    void SetLevel(int level) { m_Level = level; }
    void OnHintClick();

    // ---- what the player sees (for the screen, tests and the gallery)
    int movesMade() const { return m_Moves; }
    /// Taps that moved balls on this board: what par is held against. An undo
    /// takes a move off the count shown, never a tap off this one.
    int tapsMade() const { return m_Taps; }
    std::optional<int> par() const { return m_Par; }
    /// The lit tubes, source first; empty when no hint is lit.
    std::vector<WSP::Tube*> litTubes() const;
    bool IsDeadEndShown() const { return m_DeadEndShown; }
    /// A question is still being worked on.
    bool IsThinking() const;
    std::string ParCaption() const;
    /// Lights a move by hand (the gallery).
    void LightHint(WSP::Tube* from, WSP::Tube* to);
    /// Shows the dead-end notice now (the gallery).
    void ShowDeadEnd();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    WSP::WaterSortPuzzle* Board() const;
    bool IsBallSort() const;
    void OnMoveMade();
    void OnUndo();
    void CheckDeadEnd();
    void ClearHint();
    void StopPulse();
    void RefreshPar();

    std::unique_ptr<WSP::BoardAnalysis> m_Analysis;
    /// The level object the count and par belong to.
    engine::Ref<engine::SceneObject> m_LevelObject;
    int m_Level = 0;
    int m_Moves = 0;
    int m_Taps = 0;
    std::optional<int> m_Par;
    std::vector<engine::Ref<WSP::Tube>> m_Lit;
    /// What the board looked like when the hint was lit: the next tap changes one of them.
    const WSP::Ball* m_LitSelection = nullptr;
    size_t m_LitHistory = 0;
    /// The board the hint was lit on, and the one the notice was about: a
    /// booster changes the board without a move (a shuffle, a grown tube).
    std::unique_ptr<WSP::BoardSnapshot> m_LitBoard, m_DeadBoard;
    engine::Vector3 m_SourceMarkerAt;
    bool m_DeadEndShown = false;
    Subscription m_MoveSubscription;
    Subscription m_UndoSubscription;
};

} // namespace Kelvo
