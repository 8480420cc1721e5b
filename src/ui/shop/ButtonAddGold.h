#pragma once
// The shop's gold button: gold for a rewarded ad (or for free), then a
// cool-down that survives restarts because its start is stored as local clock
// ticks. While cooling down it shows the time left as "m:ss".
#include "ui/RewardAds.h"
#include "core/ScreenBehaviour.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace Kelvo {

class StateSwitcherUI;

class ButtonAddGold : public ScreenBehaviour {
public:
    static constexpr const char* READY = "READY";
    static constexpr const char* COOLDOWN = "COOLDOWN";
    static constexpr float COUNTDOWN_STEP = 0.5f;

    // ---- authored
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> textGold;
    std::string textGoldFormat = "{0}";
    int numberAddGold = 100;
    engine::Ref<StateSwitcherUI> stateSwitcherUI;
    bool isWatchAds = true;
    std::function<void()> onWatchAds, onClick, onAddGold, onStartCooldown;
    bool isCooldown = true;
    engine::Ref<engine::Text> textTimeCooldown;
    float maxTimeCooldown = 300.f;
    std::int64_t cooldownTimeTicks = 0;

    /// Ready, or cooling down when fewer than maxTimeCooldown seconds have passed since `ticks`.
    /// A stamp later than now counts as now, so the wait is never longer than one cool-down.
    void Show(std::int64_t ticks);
    void SetNumberAddGold(int n);
    /// Pays the gold, runs the hooks and starts the cool-down.
    void OnAddGold();

    bool IsCoolingDown() const { return m_CoolingDown; }

    void Start() override;
    void Update() override;
    /// Back from an ad closed early (which calls nothing back): the button asks again.
    void OnApplicationPause(bool paused) override;

private:
    void OnClick();
    void EnterReady();
    void EnterCooldown();
    void UpdateCountdown();
    bool m_CoolingDown = false;
    float m_SinceUpdate = 0;
    RewardAds::Latch m_Ads;
};

} // namespace Kelvo
