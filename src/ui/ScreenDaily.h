#pragma once
// The daily puzzle's popup, opened from the settings: the day's date, its par,
// the player's streak and whether today's prize is still to win, and the way
// in. The day is the confirmed one (the time server's when it has answered),
// so a device clock moved back or forward does not change it.
#include "ui/ScreenUI.h"
#include "wsp/DailyDeal.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class Text;
}

namespace Kelvo {

class ScreenDaily : public ScreenUI {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Text> textDate;
    engine::Ref<engine::Text> textPar;
    engine::Ref<engine::Text> textStreak;
    engine::Ref<engine::Text> textPrize;
    engine::Ref<engine::Text> textPlay;

    /// The device clock, seconds since 1970 UTC; tests move it.
    static std::function<std::int64_t()> deviceClock;
    /// The day the daily is dealt for now, as the game confirms the time; nothing
    /// while the policy waits for the time server.
    static std::optional<int> Today();

    /// The day on show; nothing while the time is awaited.
    std::optional<int> shownDay() const { return m_Day; }
    std::optional<int> shownPar() const { return m_Deal ? m_Deal->par : std::nullopt; }

    void Show() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();
    void OnPlay();

    std::optional<int> m_Day;
    std::optional<WSP::DailyLevel> m_Deal;
    double m_NextCheck = 0;
    bool m_Bound = false;
};

} // namespace Kelvo
