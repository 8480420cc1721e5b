#pragma once
// Plays a hand-made level outside the game flow. Its own switches record (with
// isSandBox set) replaces the run's at start, so the game controller builds
// nothing and nothing of the sandbox is saved over the player's progress.
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventListener.h"
#include "core/IEventStart.h"
#include "core/_BaseBehaviour.h"

#include <memory>

namespace Kelvo {

class Game;

class SandboxController : public _BaseBehaviour,
                          public IController,
                          public IEventListener,
                          public IEventAwake,
                          public IEventStart {
public:
    /// The authored switches; isSandBox is forced on when they are registered.
    std::shared_ptr<Kelvo::Game> m_SandBoxGame;

    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override {}
    void BehaviourStart() override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;

    /// Whether the last new game found a hand-made level to play.
    bool isPlayingCustomLevel() const { return m_IsPlayingCustomLevel; }

private:
    void StartNewGame();
    bool m_IsPlayingCustomLevel = false;
};

} // namespace Kelvo
