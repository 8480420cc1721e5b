#include "ui/shop/ButtonAddGold.h"

#include "data/LocalClock.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "ui/StateSwitcherUI.h"
#include "ui/shop/ShopRules.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvo {

void ButtonAddGold::Start() {
    engine::Ref<ButtonAddGold> self(this);
    ScreenBehaviour::SetEvent(button.Get(), [self] {
        if (self) self->OnClick();
    });
}

void ButtonAddGold::SetNumberAddGold(int n) {
    numberAddGold = n;
    if (!textGold) return;
    try {
        textGold->text = fmt::format(fmt::runtime(textGoldFormat), n);
    } catch (const fmt::format_error&) {
        engine::Log::Warningf("ButtonAddGold: the amount format \"{}\" is not a format", textGoldFormat);
        textGold->text = std::to_string(n);
    }
}

void ButtonAddGold::OnClick() {
    // A click while cooling down (a tap that raced the state change) pays nothing.
    if (m_CoolingDown) return;
    if (onClick) onClick();
    if (!isWatchAds) {
        OnAddGold();
        return;
    }
    engine::Ref<ButtonAddGold> self(this);
    RewardAds::Request(*this, m_Ads, [self] {
        if (!self || self->m_CoolingDown) return;
        if (self->onWatchAds) self->onWatchAds();
        self->OnAddGold();
    });
}

void ButtonAddGold::OnAddGold() {
    const int gold = numberAddGold;
    if (GamePlayGroup* gameplay = GamePlay())
        gameplay->SetPlayerData([gold](PlayerSecret& p) { p.gold = SaturatingAdd(p.gold, gold); });
    if (onAddGold) onAddGold();
    if (!isCooldown) return;
    cooldownTimeTicks = LocalClock::NowTicks();
    // The owner stores the stamp, so the wait outlives the process.
    if (onStartCooldown) onStartCooldown();
    EnterCooldown();
}

void ButtonAddGold::OnApplicationPause(bool paused) {
    if (!paused) m_Ads.Release();
}

void ButtonAddGold::Show(std::int64_t ticks) {
    m_Ads.Release();
    const std::int64_t now = LocalClock::NowTicks();
    // A stamp in the future (the clock was set back, or a tampered save) would hold the
    // button for as long as the clock is behind: the cool-down restarts from now instead.
    cooldownTimeTicks = std::min(ticks, now);
    if (ShopRules::CooldownRemaining(cooldownTimeTicks, now, maxTimeCooldown) > 0) EnterCooldown();
    else EnterReady();
}

void ButtonAddGold::EnterReady() {
    m_CoolingDown = false;
    if (button) button->SetInteractable(true);
    if (stateSwitcherUI) stateSwitcherUI->SwitchState(READY);
}

void ButtonAddGold::EnterCooldown() {
    m_CoolingDown = true;
    if (button) button->SetInteractable(false);
    if (stateSwitcherUI) stateSwitcherUI->SwitchState(COOLDOWN);
    m_SinceUpdate = 0;
    UpdateCountdown();
}

void ButtonAddGold::UpdateCountdown() {
    const double remaining = ShopRules::CooldownRemaining(cooldownTimeTicks, LocalClock::NowTicks(), maxTimeCooldown);
    if (remaining < 1.0) {
        EnterReady();
        return;
    }
    if (textTimeCooldown) textTimeCooldown->text = ShopRules::FormatCooldown(remaining);
}

void ButtonAddGold::Update() {
    if (!m_CoolingDown) return;
    // A UI timer: it runs while the game is paused or slowed.
    m_SinceUpdate += engine::Time::unscaledDeltaTime;
    if (m_SinceUpdate + 1e-4f < COUNTDOWN_STEP) return;
    m_SinceUpdate = 0;
    UpdateCountdown();
}

} // namespace Kelvo
