/*
 * Runs the win screen from a won level until the next game is asked for. Show resets the state of
 * one showing, settles the gold and starts the reward bar; a timer then leads to the reward screen
 * or straight to OnDoneClaimReward. From there the path goes through the interstitial to
 * ShowEffectGold, which brings up the buttons, and a click pays through PayWinGold and raises
 * NEW_GAME after the coins. Timers and ad results are wrapped by ForThisShow, so one left over
 * from an earlier showing does nothing. The caller must set gameMode, summary and numberGoldAdd
 * before calling Show.
 */
#include "ui/results/ResultScreens.h"

#include "core/LocalizationWrapper.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "game/ComboCounter.h"
#include "game/GamePlayGroup.h"
#include "game/ResumeChecker.h"
#include "services/ServicesController.h"
#include "ui/IComboCounter.h"
#include "ui/ProgressBarUI.h"
#include "ui/LocalizationWrapper.h"
#include "ui/StateSwitcherUI.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"
#include "ui/UiTracking.h"

#include "engine/core/Clipboard.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace Kelvo {

// N_ follows the gettext habit of marking text for translators while leaving the English in place,
// so the list holds source strings that go through Caption when shown. Keep at least one entry:
// Show indexes the list without checking for an empty one.
const std::vector<std::string> ScreenLevelWin::TextWinBonus = {N_("You've done well"), N_("Cool"),  N_("Bravo"),
                                                              N_("Awesome!"),         N_("Great"), N_("Nicely Done!")};

namespace {

using UiTracking::Push;
using UiTracking::PushRewardPos;

void RaiseNewGame() { EventController::RaiseEvent(EventList::GamePlay::NEW_GAME); }

std::string Tr(const char* term) { return LocalizationWrapper::GetTranslation(term); }

// DAILY is not counted here; callers that treat it like a bonus level test for it themselves.
bool IsBonusMode(const std::string& mode) { return mode == "SPECIAL" || mode == "BOSS"; }

/// The combo the level was played with: the registered widget, else one on the in-game screen.
ComboCounter* InGameCombo(const UIGroup* ui, const ComboCounter* own) {
    // The win screen has a ComboCounter of its own, which may be the one found, so it is skipped:
    // copying that counter onto itself would leave the zero that Show has just set.
    if (auto* combo = dynamic_cast<ComboCounter*>(Pool::Find<IComboCounter>()); combo && combo != own) return combo;
    if (ui && ui->ScreenInGame())
        for (ComboCounter* c : ui->ScreenInGame()->sceneObject().GetComponentsInChildren<ComboCounter>(true))
            if (c != own) return c;
    return nullptr;
}

} // namespace

// Cases run from the most special to the plainest, and par is read only after a check that it is
// set. With 12 taps and a par of 10 the label reads "12 taps · par 10"; a perfect win without a
// par falls through to the bare tap count. An uncounted win gives empty text, which Show uses to
// hide the label.
void ScreenLevelWin::ShowParText(engine::Text* text, const WinSummary& s) {
    if (!s.counted) return LocalizationWrapper::Verbatim(text, "");
    if (s.perfect && s.par)
        return LocalizationWrapper::Translation(text, "Perfect \xE2\x80\x94 par {0}!", {{"0", std::to_string(*s.par)}});
    if (s.par)
        return LocalizationWrapper::Translation(text, "{0} taps \xC2\xB7 par {1}",
                                                {{"0", std::to_string(s.taps)}, {"1", std::to_string(*s.par)}});
    LocalizationWrapper::Translation(text, "{0} taps", {{"0", std::to_string(s.taps)}});
}

// Same cases as ShowParText, returned as a string instead of put on a label. fmt::runtime is
// needed because the translated pattern is known only at run time, so fmt can't check it while
// compiling.
std::string ScreenLevelWin::ParText(const WinSummary& s) {
    if (!s.counted) return {};
    if (s.perfect && s.par) return fmt::format(fmt::runtime(Tr("Perfect \xE2\x80\x94 par {0}!")), *s.par);
    if (s.par) return fmt::format(fmt::runtime(Tr("{0} taps \xC2\xB7 par {1}")), s.taps, *s.par);
    return fmt::format(fmt::runtime(Tr("{0} taps")), s.taps);
}

// Builds the line in fixed English, without Tr, so it reads the same whatever language the player
// uses. For a perfect win in 9 taps with par 9, the part after the dash is "9 taps (par 9) ★". A
// daily adds its streak, set off by a space after the star or by a middle dot when there is no
// star, as in "14 taps (par 10) · streak 3".
std::string ScreenLevelWin::ShareText(const WinSummary& s) {
    // The daily is tested first, so its date wins over any level number; a level of zero or less
    // counts as a bonus level.
    std::string what = s.daily ? fmt::format("Kelvo daily {}", s.date)
                               : (s.level > 0 ? fmt::format("Kelvo level {}", s.level) : std::string("Kelvo bonus level"));
    std::string result;
    if (!s.counted) result = "won";
    else if (s.par) result = fmt::format("{} taps (par {})", s.taps, *s.par);
    else result = fmt::format("{} taps", s.taps);
    if (s.perfect) result += " \xE2\x98\x85";
    if (s.daily) result += fmt::format("{}streak {}", s.perfect ? " " : " \xC2\xB7 ", s.streak);
    return what + " \xE2\x80\x94 " + result;
}

void ScreenLevelWin::OnClickShare() {
    // Only the result: no name, id or device goes into what other people are sent.
    m_SharedText = ShareText(summary);
    // The toast text follows this result, so a failed copy is not announced as done.
    const bool copied = engine::Clipboard::SetText(m_SharedText);
    if (ToastGroup* toasts = Pool::Get<ToastGroup>())
        if (ToastNotify* notify = toasts->Notify()) notify->SetContent(copied ? TEXT_COPIED : TEXT_NOT_COPIED).Show();
}

// The instance id keeps the timers of two win screens apart, since they are killed by id. Instance
// 42 gets "WinScreenDelay42".
std::string ScreenLevelWin::DelayId() const { return fmt::format("WinScreenDelay{}", sceneObject().GetInstanceID()); }

// Wraps a callback so that it runs only if the screen still exists, is still showing, and has not
// been shown again since. The serial is copied now and compared later: a callback made in show 3
// that fires in show 4 is dropped, though IsShow is true again. Without it, a late ad or timer
// could pay or move on the wrong win.
std::function<void()> ScreenLevelWin::ForThisShow(std::function<void(ScreenLevelWin&)> action) {
    engine::Ref<ScreenLevelWin> self(this);
    const int serial = m_ShowSerial;
    return [self, serial, action = std::move(action)] {
        if (self && self->m_ShowSerial == serial && self->IsShow) action(*self);
    };
}

void ScreenLevelWin::Start() { Bind(); }

// Called from both Start and Show, so either may come first; m_Bound keeps a second call from
// adding another onHide listener.
void ScreenLevelWin::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<ScreenLevelWin> self(this);
    SetEvent(btnNoThanks.Get(), WhileAlive(this, &ScreenLevelWin::OnClickNoThanks));
    SetEvent(btnRewardAdsGold.Get(), WhileAlive(this, &ScreenLevelWin::OnClickRewardAdsGold));
    SetEvent(btnShare.Get(), WhileAlive(this, &ScreenLevelWin::OnClickShare));
    SetEvent(btnShop.Get(), [self] {
        if (!self) return;
        if (UIGroup* ui = UI()) ui->ShowScreen(ui->ScreenShop());
    });
    // Also when the screen is switched off without its effect (a new level hides every screen).
    onHide.AddListener([self] {
        if (self) self->OnHidden();
    });
}

// Order matters here: the serial goes up before any callback is wrapped, and the gold is settled
// before the buttons and labels that read it. A call while already showing returns at once and
// leaves the running show untouched.
void ScreenLevelWin::Show() {
    if (IsShow) return;
    Bind();
    ++m_ShowSerial;
    // Once-per-show state: left over from the last win, it would block or reduce this one's
    // payment, buttons or combo bonus.
    m_Paid = false;
    m_WinGoldPaid = 0;
    m_EffectGoldShown = false;
    isAddComboGold = false;
    // A request from the previous show may have gone unanswered and could still hold the latch.
    m_AdsLatch.Release();
    engine::Tweens::Kill(PanelFadeId());
    m_PanelShown = true;
    if (auto* group = sceneObject().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
    ScreenUI::Show();

    // numberGoldAdd is both input and output below: outside the daily, WinGold turns the value the
    // caller set into this show's amount. It has to be set afresh for each win, since the previous
    // show leaves its own total there, combo bonus included.
    const bool daily = gameMode == "DAILY";
    const bool bonusLevel = IsBonusMode(gameMode) || daily;
    // The daily pays its own prize, once a day; a second win of the day pays nothing.
    numberGoldAdd = daily ? (summary.dailyPrize ? DAILY_PRIZE_GOLD : 0) : LevelReward::WinGold(numberGoldAdd, gameMode);
    if (rewardSwitcher) rewardSwitcher->SwitchState(bonusLevel ? "BOSS" : "CHEST");
    LocalizationWrapper::Caption(textGameOver.Get(),
                                 TextWinBonus[engine::Random::Range(0, static_cast<int>(TextWinBonus.size()))]);
    if (textPar) {
        ShowParText(textPar.Get(), summary);
        textPar->sceneObject().SetActive(!textPar->text.empty());
    }

    isWatchRewardAds = false;
    // Comes after the gold is settled, because the doubling button and its slot depend on
    // numberGoldAdd being above zero.
    SetActiveButtons(false);
    RefreshGoldTexts();
    if (textPlayerGold) textPlayerGold->UpdateTextGold();

    if (comboCounter) {
        // Zero first, so a level played without an active counter doesn't show the combo of the
        // win before.
        comboCounter->SetCount(0);
        if (ComboCounter* played = InGameCombo(UI(), comboCounter.Get()); played && played->IsActive()) {
            comboCounter->SetCount(played->currentCount);
            if (comboCounter->imageFill && played->imageFill)
                comboCounter->imageFill->fillAmount = played->imageFill->fillAmount;
        }
    }

    // Killed before the bar starts: OnBarFilled sets its timer under the same id, and a kill
    // placed after ShowProgressBarUI could remove it.
    engine::Tweens::Kill(DelayId());
    ShowProgressBarUI();

    // With a reward ahead, the bar's fill leads on to it (OnBarFilled).
    if (isNewRewardUnlock && progressBarUI) return;
    // Reached in two cases: no reward is due, or one is due but there is no bar to animate, so the
    // reward delay has to be timed here.
    const float delay = isNewRewardUnlock ? REWARD_SCREEN_DELAY : CLAIM_DELAY;
    engine::Tweens::DelayedCall(delay, ForThisShow([](ScreenLevelWin& win) {
                                    if (win.isNewRewardUnlock) win.ShowRewardScreen();
                                    else win.OnDoneClaimReward();
                                }))
        .SetId(DelayId())
        .SetUpdate(true)
        .SetTarget(&sceneObject());
}

// Runs when DrawBar's fill ends or is cut off. With no reward due it does nothing, as Show's own
// timer already leads on to the gold.
void ScreenLevelWin::OnBarFilled() {
    if (!isNewRewardUnlock) return;
    // Pause, fill and this rest add up to REWARD_SCREEN_DELAY; if the first two already take
    // longer, the rest is zero and the reward opens without a further wait.
    const float left = std::max(0.f, REWARD_SCREEN_DELAY - BAR_PAUSE - ProgressBarUI::FILL_TIME);
    engine::Tweens::Kill(DelayId());
    engine::Tweens::DelayedCall(left, ForThisShow([](ScreenLevelWin& win) { win.ShowRewardScreen(); }))
        .SetId(DelayId())
        .SetUpdate(true)
        .SetTarget(&sceneObject());
}

// Without a reward screen the flow goes on as if that screen had closed, so the player still
// reaches the buttons.
void ScreenLevelWin::ShowRewardScreen() {
    UIGroup* ui = UI();
    ScreenRewardUnlock* reward = ui ? ui->ScreenRewardUnlock() : nullptr;
    if (!reward) return OnDoneClaimReward();
    // The reward is seen alone: the win panel steps aside until the reward screen hands back.
    ShowPanel(false);
    // Given before showing, so the screen opens with this item and not the last one.
    reward->SetReward(rewardShopItem);
    ui->ShowScreen(reward);
}

// The suffix lets the timer be killed without stopping the fade, and the other way round: instance
// 42 gives "WinScreenDelay42Panel".
std::string ScreenLevelWin::PanelFadeId() const { return DelayId() + "Panel"; }

// Fades the panel without hiding the screen: IsShow is not touched here, so the show goes on
// behind the reward.
void ScreenLevelWin::ShowPanel(bool shown) {
    if (m_PanelShown == shown) return;
    m_PanelShown = shown;
    auto* group = sceneObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = sceneObject().AddComponent<engine::CanvasGroup>();
    // Set at once, not after the fade, so a panel that is fading out no longer catches taps.
    group->blocksRaycasts = shown;
    engine::Tweens::Kill(PanelFadeId());
    engine::UiTweens::Fade(*group, shown ? 1.f : 0.f, PANEL_FADE).SetId(PanelFadeId()).SetUpdate(true);
}

// Stops what this show left running. The resume checker belongs to GamePlayGroup, so it is stopped
// only if this screen armed it.
void ScreenLevelWin::OnHidden() {
    engine::Tweens::Kill(DelayId());
    engine::Tweens::Kill(PanelFadeId());
    engine::Tweens::Kill(WIN_SHOW_BUTTON);
    if (progressBarUI) engine::Tweens::Kill(progressBarUI.Get());
    if (m_WatchdogArmed)
        if (GamePlayGroup* gameplay = GamePlay(); gameplay && gameplay->resumeChecker) gameplay->resumeChecker->Stop();
    m_WatchdogArmed = false;
}

void ScreenLevelWin::OnApplicationPause(bool paused) {
    // An ad closed early sends nothing back: coming back to the front frees the button.
    if (!paused) m_AdsLatch.Release();
}

// Credits the plain win, combo bonus included, ahead of any click and notes it in m_WinGoldPaid.
// The later click then credits only the difference: with 30 paid here, a doubled win of 60 adds 30
// more, and a plain one adds nothing.
void ScreenLevelWin::PayBeforeLeaving() {
    // The level has already moved on: a player who never comes back would lose the gold.
    if (!IsShow || m_Paid || m_WinGoldPaid > 0) return;
    SetComboRewardGold();
    m_WinGoldPaid = numberGoldAdd;
    Credit(numberGoldAdd);
}

// Buttons and slots are opposites: the slots stand in while the buttons are off. Slot 0 goes with
// the doubling button, so with no gold to double both stay hidden. Switching off also kills the
// combo sequence, so a bonus still on its way must be added before calling this with false.
void ScreenLevelWin::SetActiveButtons(bool active) {
    if (!active) engine::Tweens::Kill(WIN_SHOW_BUTTON);
    // Nothing to double (a daily already paid today): the plain way on only.
    const bool doubling = numberGoldAdd > 0;
    if (btnRewardAdsGold) btnRewardAdsGold->sceneObject().SetActive(active && doubling);
    if (btnNoThanks) btnNoThanks->sceneObject().SetActive(active);
    if (btnShare) btnShare->sceneObject().SetActive(active);
    for (size_t i = 0; i < buttonSlots.size(); ++i)
        if (buttonSlots[i]) buttonSlots[i]->SetActive(!active && (i != 0 || doubling));
}

void ScreenLevelWin::RefreshGoldTexts() {
    if (textGoldNormal) {
        if (gameMode == "DAILY" && !summary.dailyPrize) LocalizationWrapper::Caption(textGoldNormal.Get(), "Today's prize is taken");
        else textGoldNormal->text = fmt::format("{0} {1}", numberGoldAdd, textGoldSprite);
    }
    // Doubled for display only; numberGoldAdd itself keeps the single amount.
    if (textGoldRewardAds) textGoldRewardAds->text = fmt::format("{0}", numberGoldAdd * 2);
}

// ---- the reward bar

void ScreenLevelWin::ShowProgressBarUI() {
    // Cleared first, because the early return below skips DrawBar and Show reads this flag right
    // after the call.
    isNewRewardUnlock = false;
    const bool noBar = IsBonusMode(gameMode) || gameMode == "DAILY";
    if (progressBarSwitcher) progressBarSwitcher->sceneObject().SetActive(!noBar);
    if (noBar) return;

    // Shop backgrounds and game features go into one list for PlanBar; a missing source just adds
    // nothing.
    std::vector<LevelRewardItem> candidates;
    if (auto* shop = Pool::Find<IRewardShop>()) candidates = shop->RewardBackgroundItems();
    if (GamePlayGroup* gameplay = GamePlay())
        for (const auto& feature : gameplay->featureRewardItems) {
            LevelRewardItem item;
            item.name = feature.name;
            item.itemType = LevelRewardItem::FEATURE;
            item.levelUnlock = feature.levelUnlock;
            candidates.push_back(std::move(item));
        }
    auto player = PlayerData();
    const auto& normal = player->GetLevelModePlayInfo("NORMAL");
    if (rewardSwitcher) rewardSwitcher->SwitchState("CHEST");
    const LevelReward::Bar bar =
        LevelReward::PlanBar(std::move(candidates), player->shopBG.preUnlock, normal.levelTracking, normal.level);
    rewardShopItem = bar.item;
    DrawBar(bar);
}

// Draws the state before the win, then animates to the state after it. isNewRewardUnlock must be
// set ahead of the return for a missing bar, since Show decides from it whether a reward is due.
void ScreenLevelWin::DrawBar(const LevelReward::Bar& bar) {
    if (progressBarSwitcher) progressBarSwitcher->SwitchState("CHEST-CLOSE");
    if (progressBarText) progressBarText->text = bar.Text(bar.Before());
    isNewRewardUnlock = bar.IsReached();
    if (!progressBarUI) return;
    progressBarUI->SetProgress(bar.FromFraction());
    // Worked out now and captured by value: bar refers to the caller's local, which is gone by the
    // time the fill ends.
    const std::string after = bar.Text(bar.After());
    const bool reached = bar.IsReached();
    engine::Sequence fill = progressBarUI->ShowProgress(bar.FromFraction(), bar.ToFraction());
    // Once, when the fill ends or is cut off while this show still stands.
    auto filled = std::make_shared<std::function<void()>>(
        ForThisShow([after, reached, to = bar.ToFraction()](ScreenLevelWin& win) {
            if (win.progressBarUI) win.progressBarUI->SetProgress(to);
            if (win.progressBarText) win.progressBarText->text = after;
            if (reached && win.progressBarSwitcher) win.progressBarSwitcher->SwitchState("CHEST-OPEN");
            win.OnBarFilled();
        }));
    // The end and kill callbacks can both fire, each with its own copy of this lambda; the shared
    // pointer makes them use one function. It is emptied before it runs, so a second call, even
    // from within the first, finds nothing. The explicit null is needed because a moved-from
    // std::function has no guaranteed state.
    auto once = [filled] {
        auto run = std::move(*filled);
        *filled = nullptr;
        if (run) run();
    };
    fill.PrependInterval(BAR_PAUSE).AppendCallback(once).OnKill(once);
}

// ---- interstitial, buttons and combo

void ScreenLevelWin::OnDoneClaimReward() {
    // Changes nothing if the panel never stepped aside; after a reward it brings the panel back
    // before the ad check.
    ShowPanel(true);
    CheckShowFullAds();
}

// showGold goes to both the ad service and the resume checker, so the buttons can come even if one
// of them stays silent.
void ScreenLevelWin::CheckShowFullAds() {
    auto showGold = ForThisShow([](ScreenLevelWin& win) { win.ShowEffectGold(); });
    ServicesController* services = Services();
    // The count is that of the NORMAL mode whatever mode was played: at 2 the gold is shown
    // directly, at 3 the interstitial is tried.
    if (PlayerData()->GetLevelModePlayInfo("NORMAL").levelTracking < 3 || !services) return showGold();
    if (GamePlayGroup* gameplay = GamePlay(); gameplay && gameplay->resumeChecker) {
        // Armed before StartPause, so a callback that came at once would find the flag set and
        // could clear it.
        m_WatchdogArmed = true;
        gameplay->resumeChecker->StartPause(showGold);
    }
    services->ShowFullAdsWithTime(
        Game()->timeDelayFullAds, showGold,
        [] {
            TrackingEvent::ShowFullAdsPos evt;
            evt.position = "win_level";
            Push(evt);
        },
        std::string());
}

void ScreenLevelWin::ShowEffectGold() {
    // The watchdog and the interstitial's close may both come: the buttons appear once.
    if (m_EffectGoldShown || m_Paid) return;
    m_EffectGoldShown = true;
    engine::Tweens::Kill(WIN_SHOW_BUTTON);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetId(WIN_SHOW_BUTTON).SetUpdate(true).SetTarget(&sceneObject());
    if (m_WatchdogArmed)
        if (GamePlayGroup* gameplay = GamePlay(); gameplay && gameplay->resumeChecker) gameplay->resumeChecker->Stop();
    m_WatchdogArmed = false;

    SetActiveButtons(true);
    // Used for the coin flight only; the amount added to the win is worked out again in
    // SetComboRewardGold.
    const int bonus = ComboGold();
    if (comboCounter && comboCounter->sceneObject().activeSelf()) {
        sequence.Append(comboCounter->ShowEffectSequence());
        if (bonus > 0)
            sequence.AppendCallback(ForThisShow([bonus](ScreenLevelWin& win) {
                engine::Ref<ComboCounter> combo = win.comboCounter;
                engine::Ref<ScreenLevelWin> self(&win);
                // Ignores the number passed in: SetComboRewardGold adds the whole bonus itself,
                // and its flag makes repeated calls count once. It needs the counter still active,
                // which is why the counter is switched off only afterwards.
                auto land = [self](int) {
                    if (self) self->SetComboRewardGold();
                };
                if (!win.setupAddComboGold) {
                    land(bonus);
                    if (combo) combo->sceneObject().SetActive(false);
                    return;
                }
                win.setupAddComboGold->ShowAddGold(bonus, land).AppendCallback([combo] {
                    if (combo) combo->sceneObject().SetActive(false);
                });
            }));
    }
}

// An inactive counter counts as no combo, so once it is switched off the bonus can't be worked out
// any more.
int ScreenLevelWin::ComboGold() const {
    if (!comboCounter || !comboCounter->sceneObject().activeSelf()) return 0;
    return LevelReward::ComboBonus(comboRewardGold, comboCounter->currentCount);
}

// Adds the bonus to the win once per show, whether the coins, a button or PayBeforeLeaving gets
// here first. With a win of 30 and a bonus of 5, the amounts go from 30 and 60 to 35 and 70.
void ScreenLevelWin::SetComboRewardGold() {
    if (!comboCounter || !comboCounter->sceneObject().activeSelf() || isAddComboGold) return;
    isAddComboGold = true;
    numberGoldAdd += ComboGold();
    RefreshGoldTexts();
}

// m_Paid is set at the click itself, so a second tap or a rewarded ad finishing later pays nothing
// more.
void ScreenLevelWin::OnClickNoThanks() {
    if (m_Paid) return;
    m_Paid = true;
    Push(TrackingEvent::ClickBtnNoThanks());
    // Comes before the buttons go off, as that kills the sequence that would have delivered the
    // bonus.
    SetComboRewardGold();
    SetActiveButtons(false);
    PayWinGold(numberGoldAdd, RaiseNewGame);
}

// The win stays open until the ad pays out, so the plain button still works in the meantime; if
// that one is used first, the m_Paid check in the callback drops the ad's gold.
void ScreenLevelWin::OnClickRewardAdsGold() {
    if (m_Paid) return;
    Push(TrackingEvent::ClickBtnGoldX2());
    // The button stays: an ad closed early calls nothing back, and the player may try again.
    RewardAds::Request(*this, m_AdsLatch, ForThisShow([](ScreenLevelWin& win) {
                           if (win.m_Paid) return;
                           win.m_Paid = true;
                           win.isWatchRewardAds = true;
                           PushRewardPos("ads_win_gold");
                           Push(TrackingEvent::RewardAdsWinGold());
                           // Added first so that it is doubled too: 30 plus a bonus of 5 gives 70.
                           // It also rewrites the labels, so the doubled figure has to be written
                           // after it.
                           win.SetComboRewardGold();
                           if (win.textGoldNormal)
                               win.textGoldNormal->text =
                                   fmt::format("{0} {1}", win.numberGoldAdd * 2, win.textGoldSprite);
                           win.SetActiveButtons(false);
                           win.PayWinGold(win.numberGoldAdd * 2, RaiseNewGame);
                       }));
}

void ScreenLevelWin::AddGoldFromProgressBar(int gold) {
    // The coins fly from the win panel's gold: it is back before they start.
    ShowPanel(true);
    // Bar gold goes through AddGold, not PayWinGold, so it doesn't count against what is owed for
    // the win.
    AddGold(gold, ForThisShow([](ScreenLevelWin& win) { win.OnDoneClaimReward(); }));
}

// Credits only what has not been paid yet, but flies coins for the full total. For a win of 35
// doubled to 70 with 35 already paid, owed is 35 and m_WinGoldPaid becomes 70. Crediting comes
// before the flight, so a cut-off animation costs no gold.
void ScreenLevelWin::PayWinGold(int total, std::function<void()> then) {
    const int owed = std::max(0, total - m_WinGoldPaid);
    m_WinGoldPaid = std::max(total, m_WinGoldPaid);
    if (owed > 0) Credit(owed);
    FlyCoins(total, std::move(then));
}

void ScreenLevelWin::AddGold(int gold, std::function<void()> then) {
    Credit(gold);
    FlyCoins(gold, std::move(then));
}

// With a GamePlayGroup the change goes through SetPlayerData; without one it is written to the
// player record directly, so the gold counts either way.
void ScreenLevelWin::Credit(int gold) {
    if (GamePlayGroup* gameplay = GamePlay())
        gameplay->SetPlayerData([gold](PlayerSecret& p) { p.gold = SaturatingAdd(p.gold, gold); });
    else
        PlayerData()->gold = SaturatingAdd(PlayerData()->gold, gold);
}

void ScreenLevelWin::FlyCoins(int gold, std::function<void()> then) {
    // A later flight on the shared coins cuts this one off; what follows still runs, once.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto next = [once] {
        auto run = std::move(*once);
        *once = nullptr;
        if (run) run();
    };
    // With no effect to play it goes on at once; otherwise a click would not lead to the new game.
    if (!setupCollectGold) return next();
    setupCollectGold->ShowAddGold(gold).AppendCallback(next).OnKill(next);
}

} // namespace Kelvo
