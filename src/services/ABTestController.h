#pragma once
// Decides at every start which AB test governs this player and rebuilds the
// feature switches (Game) from it: the results of the tests that concluded for
// the player, then the update of the player's own test with its variant. Newer
// tests can override older assignments, some only for a drawn share of players.
#include "analytics/ABTestConfig.h"
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventListener.h"
#include "core/IEventStart.h"
#include "core/_BaseBehaviour.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kelvo {

class ABTestController : public _BaseBehaviour,
                         public IController,
                         public IEventListener,
                         public IEventAwake,
                         public IEventStart {
public:
    static constexpr const char* SEMI_OVERRIDE_KEY = "Override.";
    static constexpr const char* FORCE_SET_AB_KEY = "ForceSetAB";
    static constexpr const char* NO_FORCE_SET = "No Force Set";

    /// A switch-setting step of a test: the record being built and the variant index.
    using AbAction = std::function<void(Kelvo::Game&, int)>;
    struct OverrideEntry {
        int date;
        /// Answers true to pass the date over for (player's date, version); none here.
        std::function<bool(int, int)> check;
    };

    ABTestController();

    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view, EventParam) override {}
    void BehaviourAwake() override {}
    /// Chooses the governing test and applies it.
    void BehaviourStart() override;

    /// Rebuilds Game from test for this player and raises "GamePlay.APPLY_AB_TEST".
    void ApplyAbTest(const ABTestConfig* test);

    /// This game's tests, by action name ("ResultAb20240411", "UpdateAb20240523", ...).
    static const std::map<std::string, AbAction>& Actions();
    static const std::vector<OverrideEntry>& OverrideTable();

private:
    void SemiOverride(const ABTestDate& cur, const ABTestDate& activeDate, const ABTestConfig& active,
                      const std::vector<int>& overrides);
};

} // namespace Kelvo
