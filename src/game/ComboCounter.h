#pragma once
// The combo widget of the in-game screen: completions in quick succession build
// a count, a shrinking bar shows the time left for the next one, and the win
// screen turns the final count into bonus gold. Shown while the count is above 1.
#include "core/_BaseBehaviour.h"
#include "game/IComboCounter.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <string>

namespace Kelvo {

class ComboCounter : public _BaseBehaviour, public IComboCounter {
public:
    static constexpr const char* TEXT_FORMAT = "COMBO x{0}";

    // ---- authored
    float comboMaxTime = 12.f;
    engine::Ref<engine::Image> imageFill;
    engine::Ref<engine::Text> textInfo;
    engine::Ref<engine::Image> imageFlash;

    // ---- state
    float currentTime = 0;
    int currentCount = 0;
    /// Scene time of the last completion.
    float lastTimeCount = 0;
    bool isFreeze = false;

    bool IsActive() const { return currentCount > 1; }

    /// One more completed colour (or screw group).
    void IncreaseCombo() override;
    void ResetCombo();
    void SetCount(int count) override;
    /// The bar turns gray while paused.
    void SetIsFreeze(bool freeze) override;
    void ShowEffect();
    /// The effect's animation, so the win screen can chain it.
    engine::Sequence ShowEffectSequence();
    std::string EffectId() const;

    void Update() override;
};

} // namespace Kelvo
