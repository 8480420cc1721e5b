#pragma once
// Runs the ball-sort levels in order while the full game flow is not part of
// the game: loads the game scene, starts the player's current level and, after
// a win, the next one. Progress is kept in the player record.
#include "core/IController.h"
#include "core/IEventListener.h"
#include "core/IEventStart.h"
#include "core/_BaseBehaviour.h"

namespace Kelvo::Scenes {

class FreePlayController : public _BaseBehaviour, public IController, public IEventListener, public IEventStart {
public:
    /// Seconds between a win and the next level, so the win can be seen.
    float nextLevelDelay = 1.5f;
    /// A level to start with instead of the stored one (command line).
    int startLevel = 0;
    /// A screw-sort level to start with instead (command line); the next ones follow it.
    int startSspLevel = 0;

    void LocateController() override;
    bool IsActive() const override;
    void BehaviourStart() override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;
    void OnDestroy() override;

private:
    void StartLevel(int level);
    void StartSspLevel(int level);
    /// The win's gold, credited at once and flown to the in-game gold counter.
    void PayWin();
    /// The level caption over the board, and a word of praise after a win.
    void ShowCaption();
    int m_Overlay = 0;
    int m_ShownLevel = 0;
    bool m_ShowWin = false;
    bool m_PlayingSsp = false;
    engine::Routine NextLevelAfterWin();
};

} // namespace Kelvo::Scenes
