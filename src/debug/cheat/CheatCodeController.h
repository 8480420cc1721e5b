#pragma once
// Fills the cheat panel with the game's own cheats: level, boss level, gold, win
// and lose, the no-ads switch and every run-time switch of Game; reports the
// panel's opening to analytics. Editor builds also move the level with the arrow keys.
#include "core/IController.h"
#include "core/IEventListener.h"
#include "core/IEventStart.h"
#include "core/IEventUpdate.h"
#include "core/_BaseBehaviour.h"
#include "debug/cheat/CheatCode.h"

#include <vector>

namespace Kelvo {

class CheatCodeController : public _BaseBehaviour,
                            public IController,
                            public IEventListener,
                            public IEventStart,
                            public IEventUpdate {
public:
    void LocateController() override;
    bool IsActive() const override;
    void BehaviourStart() override;
    void BehaviourUpdate(float deltaTime) override;
    void OnEventRaise(std::string_view, EventParam) override {}

    /// The editable fields of the live Game record, looked up each time one is used.
    /// isDebugReset is left out: it belongs to the resets alone.
    static std::vector<CheatField> GameFields();
    /// One arrow key of an editor build: +1 or -1 on the normal level (never below 1),
    /// unless a level up is asked while the level is won. Then a new game.
    void StepLevel(int direction);

private:
    void AddEntries(CheatCode& panel);
    engine::Ref<CheatCode> m_Panel;
};

} // namespace Kelvo
