#pragma once
// The HUD over the board: level caption, settings and restart, the booster
// bar with its counters and ad badges, the skip button that slides in after a
// while, the quit button of bonus levels, the gift box and its bar, the
// companion that switches between the two puzzles, the mode banners, and the
// free part of the screen the board is fitted into.
//
// [SECTIONS] show · caption · boosters · other buttons · skip · gift box ·
//            companion · play area
#include "core/Rx.h"
#include "ui/IScreenInGame.h"
#include "ui/RewardAds.h"
#include "ui/ScreenUI.h"

#include <string>

namespace engine {
class Button;
class Text;
class RectTransform;
class SceneObject;
class HorizontalLayoutGroup;
} // namespace engine

namespace Kelvo {

class ButtonAdsNumber;
class ProgressBarUI;
class StateSwitcherUI;
class CompanionIdle;
class PositionSwitcherUI;
class FlashBanner;
class PlayAssist;
class ComboCounter;
class TutorialPanel;

class ScreenInGame : public ScreenUI, public IScreenInGame {
public:
    static constexpr const char* TWEEN_WAIT_SHOW_SKIP = "TWEEN_WAIT_SHOW_SKIP";
    static constexpr const char* TWEEN_GIFT_BOX = "TWEEN_GIFT_BOX";
    static constexpr float SKIP_WAIT = 30.f;
    static constexpr float TEXT_PANEL_TIME = 5.f;
    static constexpr int GIFT_BOX_MAX = 3;
    static constexpr const char* TEXT_NO_WINNABLE_SHUFFLE = "No winnable shuffle here";
    static constexpr const char* TEXT_SLEEP = "Pur-pur, wake me up after {n} level";
    static constexpr const char* TEXT_SLEEP_PLURAL = "Pur-pur, wake me up after {n} levels";

    // ---- authored
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::SceneObject> bgTextLevel;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Button> btnQuit;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<PositionSwitcherUI> btnSkipPosSwitcher;
    engine::Ref<ButtonAdsNumber> btnUndo;
    engine::Ref<ButtonAdsNumber> btnAddTube;
    engine::Ref<ButtonAdsNumber> btnShuffle;
    engine::Ref<engine::HorizontalLayoutGroup> layoutBottom;
    // gift box
    engine::Ref<engine::Button> giftBox;
    engine::Ref<engine::RectTransform> giftBoxGraphic;
    engine::Ref<ProgressBarUI> giftBoxBar;
    engine::Ref<StateSwitcherUI> giftBoxBarSwitcher;
    engine::Ref<engine::Text> giftBoxText;
    // companion
    engine::Ref<engine::Button> btnCompanion;
    engine::Ref<StateSwitcherUI> companionSwitcher;
    /// The companion the player wears, on the button's face.
    engine::Ref<CompanionIdle> companionIdle;
    /// Which companion that is (its shop name); the shop sets it. Empty: the first one.
    std::string companionWorn;
    engine::Ref<engine::SceneObject> panelTextSleep;
    engine::Ref<engine::Text> textSleep;
    engine::Ref<engine::SceneObject> panelTextPlay;
    // banners
    engine::Ref<FlashBanner> bannerBossLevel;
    engine::Ref<FlashBanner> bannerSpecialLevel;
    // play area
    engine::Ref<engine::RectTransform> gameView;
    /// A screw-sort level's space: its HUD is shorter and it has no booster bar.
    engine::Ref<engine::RectTransform> gameViewScrew;
    engine::Ref<engine::RectTransform> bottomView;
    /// Registered as the screen's combo widget; may be absent.
    engine::Ref<ComboCounter> comboCounter;
    /// Par, hint and the dead-end notice on ball-sort levels.
    engine::Ref<PlayAssist> assist;

    bool IS_PAUSE_GAME() const override { return false; }
    void LocateScreen() override;

    // ---- show
    /// Refreshes the whole HUD, also when the screen is already shown.
    void Show() override;
    /// Free boosters of the level and the skip button's wait.
    void ShowAbVersion41();

    // ---- caption
    virtual void SetLevel(int level);
    int level() const { return m_Level; }
    /// The tutorial's panel of words (a TutorialPanel), for both puzzles; the tutorial shows and hides it.
    engine::Ref<engine::SceneObject> tutorialSSP;
    /// Says once what the hidden balls are, on the first level that has them.
    engine::Ref<TutorialPanel> blindNotice;

    // ---- boosters
    /// (Re)binds the three booster buttons for the player's AB assignment.
    virtual void SetAbVersion();
    void SetCanUndo(bool isCanUndo, bool isActiveToShowAds) override;
    void SetCanShuffle(bool isCanShuffle) override;
    void SetCanAddTube(bool isCanAddTube) override;
    void ShakeBtnAddTube() override;
    void SetNumberAddTube(int count) override;
    void SetFreezeCombo(bool isFreeze);

    // ---- skip
    void ShowBtnSkipLevel();

    // ---- gift box
    bool IsMaxGiftBox() const;
    void OnNewTubeComplete();
    void AddGiftBoxProgress();
    void ShowGiftBoxProgress();
    void ShowGiftBoxFull();
    void OnClickGiftBox();

    // ---- companion
    void SetCompanionState();
    /// Puts the companion the player wears on the button, asleep or awake as it is now.
    void ShowCompanionLook();

    // ---- play area
    engine::Vector2 GetGameViewSize() const override;
    engine::Vector2 GetGameViewCenter() const override;
    /// The space of the board in play: the ball-sort one, or the screw-sort one while that board is up.
    engine::RectTransform* CurrentGameView() const;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool IsInGame() const;
    /// A reward still belongs to the level it was asked for, which is still being played.
    bool IsSameLevelInPlay(int serial) const;
    /// Remembers the level a booster's ad is asked for in.
    void NoteAdsLevel(const ButtonAdsNumber* button, int& serial) const;
    void BindButtons();
    void FitBoosterBar();
    /// The shuffle, bought by an ad or from the use a shuffle not dealt left
    /// behind; the use is spent only by a shuffle shown.
    void DealShuffle(bool paidByAd);
    void OnClickRestart();
    void OnClickSkip();
    void OnClickQuit();
    void OnQuitResult(const std::string& result);
    void ShowGiftAnimation();
    void ShowTextPanel(engine::SceneObject* panel);
    void HideTextPanel(engine::SceneObject* panel);
    void SwitchGameMode(bool toBoss);
    void NextBossLevel();

    int m_Level = 0;
    int m_LastBossLevelPlay = 0;
    /// Counts the shows: a reward asked for in one level is void in the next.
    int m_LevelSerial = 0;
    int m_AdsSerialShuffle = -1, m_AdsSerialAddTube = -1, m_AdsSerialUndo = -1;
    std::function<void()> m_CompanionAction;
    bool m_CompanionAwake = false;
    RewardAds::Latch m_SkipAds;
    Subscription m_QuitSubscription;
    Subscription m_TubeCompleteSubscription;
    Subscription m_MoveSubscription, m_UndoSubscription;
    bool m_Bound = false;
};

} // namespace Kelvo
