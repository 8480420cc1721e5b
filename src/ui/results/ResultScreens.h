#pragma once
// The screens that follow a level: the win screen (gold, doubled by an ad, the
// combo bonus, the level-progress reward bar, an interstitial, then the next
// level), the reward screen the bar opens, and the lose screen with its retry.
//
// Every pay or advance path runs once per show: a latch set by each path and
// checked by the late callbacks of ads, of the watchdog and of cut-off flights,
// and by the payout made when the app is left with the win unpaid.
#include "ui/RewardAds.h"
#include "ui/ScreenUI.h"
#include "ui/results/LevelReward.h"

#include "engine/tween/Tween.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
class Sprite;
class Text;
} // namespace engine

namespace Kelvo {

class ComboCounter;
class EffectCoinSetup;
class PlayerGoldUI;
class ProgressBarUI;
class StateSwitcherUI;

/// What the reward bar needs of the shop: its background items and how one is made the
/// player's background. The shop screen registers itself under this interface; without
/// it the bar heads only to the game's feature rewards and to gold, and a background is
/// selected by writing the record and the background slots directly.
class IRewardShop {
public:
    virtual ~IRewardShop() = default;
    virtual std::vector<LevelRewardItem> RewardBackgroundItems() const = 0;
    virtual void SelectRewardBackground(const LevelRewardItem& item) = 0;
};

/// What the win screen tells of the level just won; set before it shows.
struct WinSummary {
    /// The daily puzzle of `date`, else a level of the progression.
    bool daily = false;
    std::string date;
    /// The normal level's number; 0 when there is none to name (a bonus level).
    int level = 0;
    /// A ball-sort level played to its end: `taps` counts, and par may be known.
    bool counted = false;
    int taps = 0;
    std::optional<int> par;
    bool perfect = false;
    /// The daily streak after this win.
    int streak = 0;
    /// The first daily win of its day: the prize is paid.
    bool dailyPrize = false;
};

class ScreenLevelWin : public ScreenUI {
public:
    /// The daily puzzle's prize, paid on its first win of a day.
    static constexpr int DAILY_PRIZE_GOLD = 25;
    static constexpr const char* TEXT_COPIED = "Copied";
    static constexpr const char* TEXT_NOT_COPIED = "Could not copy";

    /// The result line the Share button copies: no name, no id, nothing of the player's but the result.
    static std::string ShareText(const WinSummary& summary);
    /// "Perfect — par 14!", "16 taps · par 14", "16 taps"; empty when nothing was counted.
    static std::string ParText(const WinSummary& summary);
    /// The same, shown through the string table (redone on a change of language).
    static void ShowParText(engine::Text* text, const WinSummary& summary);
    static constexpr const char* WIN_SHOW_BUTTON = "WIN_SHOW_BUTTON";
    static const std::vector<std::string> TextWinBonus;
    /// Seconds (real time) from the show to the reward screen, or to the interstitial step.
    /// The reward screen never comes before the bar has filled: it follows the fill's end
    /// by what is left of its delay, so the open chest is seen for a moment.
    static constexpr float REWARD_SCREEN_DELAY = 1.2f;
    static constexpr float CLAIM_DELAY = 0.9f;
    static constexpr float BAR_PAUSE = 0.3f;
    /// Seconds the win panel takes to step aside for the reward screen and to come back.
    static constexpr float PANEL_FADE = 0.2f;

    // ---- authored
    engine::Ref<engine::Text> textGameOver;
    engine::Ref<PlayerGoldUI> textPlayerGold;
    engine::Ref<engine::Text> textGoldNormal;
    engine::Ref<engine::Text> textGoldRewardAds;
    std::string textGoldSprite = "<sprite name=coin>";
    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Button> btnRewardAdsGold;
    engine::Ref<engine::Button> btnNoThanks;
    /// Taps against par under the title.
    engine::Ref<engine::Text> textPar;
    engine::Ref<engine::Button> btnShare;
    engine::Ref<EffectCoinSetup> setupCollectGold;
    engine::Ref<StateSwitcherUI> rewardSwitcher;
    engine::Ref<ProgressBarUI> progressBarUI;
    engine::Ref<StateSwitcherUI> progressBarSwitcher;
    engine::Ref<engine::Text> progressBarText;
    engine::Ref<ComboCounter> comboCounter;
    /// (least combo count, gold), ascending by count.
    std::vector<std::pair<int, int>> comboRewardGold;
    engine::Ref<EffectCoinSetup> setupAddComboGold;
    /// Stand where the two buttons will come, so the panel is not half empty before them.
    std::vector<engine::Ref<engine::SceneObject>> buttonSlots;

    // ---- state
    /// Gold paid for the win, set before the screen shows.
    int numberGoldAdd = 0;
    bool isNewRewardUnlock = false;
    LevelRewardItem rewardShopItem;
    bool isWatchRewardAds = false;
    /// The mode of the level that was won, set before the screen shows.
    std::string gameMode;
    bool isAddComboGold = false;
    WinSummary summary;
    /// The text the last Share copied (tests and the gallery).
    const std::string& sharedText() const { return m_SharedText; }

    void Show() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void AddGoldFromProgressBar(int gold);
    /// Continues the win: the interstitial step, then the buttons.
    void OnDoneClaimReward();
    void ShowProgressBarUI();
    void CheckShowFullAds();
    void ShowEffectGold();
    void SetComboRewardGold();
    /// The combo bonus this win earns (0 without a shown combo).
    int ComboGold() const;
    /// Whether this show has paid (by either button).
    bool IsPaid() const { return m_Paid; }
    /// Whether the win panel is on view: it steps aside while the reward screen shows.
    bool IsPanelShown() const { return m_PanelShown; }
    /// The app goes to the background or quits while this win is unpaid: the plain
    /// gold, with the combo bonus the level earned, is credited now, once. The
    /// buttons then pay only what is left (nothing, or the doubling once watched).
    void PayBeforeLeaving();

private:
    void Bind();
    void SetActiveButtons(bool active);
    void RefreshGoldTexts();
    void DrawBar(const LevelReward::Bar& bar);
    /// The bar has filled (or its fill was cut off): the reward screen may follow.
    void OnBarFilled();
    void ShowRewardScreen();
    void ShowPanel(bool shown);
    void OnClickNoThanks();
    void OnClickRewardAdsGold();
    void OnClickShare();
    /// Pays the win `total` in all: credits what was not credited yet, flies the coins of it all.
    void PayWinGold(int total, std::function<void()> then);
    void AddGold(int gold, std::function<void()> then);
    void FlyCoins(int gold, std::function<void()> then);
    static void Credit(int gold);
    void OnHidden();
    /// Runs `action` only while this show is the one that asked for it.
    std::function<void()> ForThisShow(std::function<void(ScreenLevelWin&)> action);
    std::string DelayId() const;
    std::string PanelFadeId() const;

    int m_ShowSerial = 0;
    bool m_Paid = false;
    /// Win gold already credited this show (by a pause or quit before the buttons).
    int m_WinGoldPaid = 0;
    bool m_EffectGoldShown = false;
    bool m_WatchdogArmed = false;
    bool m_PanelShown = true;
    RewardAds::Latch m_AdsLatch;
    bool m_Bound = false;
    std::string m_SharedText;
};

class ScreenRewardUnlock : public ScreenUI {
public:
    // ---- authored
    engine::Ref<engine::Image> imageRewardBG;
    engine::Ref<engine::Button> btnUse;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Button> btnClaimGold;
    /// The way on for a feature reward, which has nothing to take.
    engine::Ref<engine::Button> btnContinue;
    engine::Ref<engine::Text> textAddGold;
    engine::Ref<engine::Text> textFeature;
    /// The feature's own picture, and what stands in for it when a feature has none.
    engine::Ref<engine::Image> imageFeature;
    engine::Ref<engine::SceneObject> featureFallback;
    engine::Ref<StateSwitcherUI> stateSwitcherUI;
    LevelRewardItem rewardShopItem;

    void SetReward(const LevelRewardItem& item);
    void Show() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    bool IsDone() const { return m_Done; }

private:
    void Bind();
    void OnClickUse();
    void OnClickSkip();
    void OnClickClaimGold();
    /// Back to the win screen, the background slot of the puzzles shown again.
    void MoveOn();
    /// Closes the screen and hands back to the win screen, once per show.
    bool Finish();
    std::function<void()> ForThisShow(std::function<void(ScreenRewardUnlock&)> action);

    int m_ShowSerial = 0;
    bool m_Done = false;
    std::map<std::string, std::shared_ptr<engine::Sprite>> m_FeaturePictures;
    RewardAds::Latch m_AdsLatch;
    bool m_Bound = false;
};

class ScreenLevelLose : public ScreenUI {
public:
    static constexpr const char* SENDER_RETRY = "lose_retry";
    engine::Ref<engine::Button> btnRetry;

    void Show() override;
    void Start() override;

private:
    void Bind();
    bool m_Retried = false;
    bool m_Bound = false;
};

} // namespace Kelvo
