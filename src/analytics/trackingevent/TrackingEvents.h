#pragma once
// Every analytics event the game sends, each with its fixed name. Build one with
// no arguments, set its optional fields, and push it.
#include "analytics/trackingevent/TrackingEventBase.h"

namespace Kelvo::TrackingEvent {

#define KELVO_TRACKING_EVENT(ClassName, Base, eventName)                                                              \
    class ClassName : public Base {                                                                                    \
    public:                                                                                                            \
        std::string Name() const override { return eventName; }                                                       \
    };

KELVO_TRACKING_EVENT(OpenCheat, AnalyticEvent, "open_cheat")
KELVO_TRACKING_EVENT(UnlockCheat, AnalyticEvent, "unlock_cheat")
KELVO_TRACKING_EVENT(PlayLevel, Level, "play_level")
KELVO_TRACKING_EVENT(PlayLevelFirstTime, Level, "play_level_first_time")
KELVO_TRACKING_EVENT(PlaySpecialLevel, Level, "play_special_level")
KELVO_TRACKING_EVENT(PlayBossLevel, Level, "play_boss_level")
KELVO_TRACKING_EVENT(EndSpecialLevel, ResultLevel, "end_special_level")
KELVO_TRACKING_EVENT(EndBossLevel, ResultLevel, "end_boss_level")
KELVO_TRACKING_EVENT(ClickBtnReplay, Level, "click_btn_replay")
KELVO_TRACKING_EVENT(ClickBtnRetry, Level, "click_btn_retry")
KELVO_TRACKING_EVENT(ClickBtnNext, Level, "click_btn_next")
KELVO_TRACKING_EVENT(ClickBtnSkip, Level, "click_btn_skip")
KELVO_TRACKING_EVENT(ClickBtnAddTube, Level, "click_btn_add_tube")
KELVO_TRACKING_EVENT(ClickBtnShuffle, Level, "click_btn_shuffle")
KELVO_TRACKING_EVENT(ClickBtnNoThanks, Level, "click_btn_no_thanks")
KELVO_TRACKING_EVENT(ClickBtnGoldX2, Level, "click_btn_gold_x2")
KELVO_TRACKING_EVENT(ClickBtnGiftBox, Level, "click_btn_gift_box")
KELVO_TRACKING_EVENT(ClaimGiftNormal, Level, "claim_gift_normal")
KELVO_TRACKING_EVENT(ClaimGiftX2, Level, "claim_gift_x2")
KELVO_TRACKING_EVENT(ClickBtnSound, Level, "click_btn_sound")
KELVO_TRACKING_EVENT(ClickBtnVibrate, Level, "click_btn_vibrate")
KELVO_TRACKING_EVENT(ClickBtnPrivacy, Level, "click_btn_privacy")
KELVO_TRACKING_EVENT(ClickBtnSetting, Level, "click_btn_setting")
KELVO_TRACKING_EVENT(ClickBtnShop, Level, "click_btn_shop")
KELVO_TRACKING_EVENT(ClickBtnWinPopupUse, Level, "click_btn_win_popup_use")
KELVO_TRACKING_EVENT(ClickBtnWinPopupNoUse, Level, "click_btn_win_popup_no_use")
KELVO_TRACKING_EVENT(RewardAdsAddTube, Level, "reward_ads_add_tube")
KELVO_TRACKING_EVENT(RewardAdsUndo, Level, "reward_ads_undo")
KELVO_TRACKING_EVENT(RewardAdsShuffle, Level, "reward_ads_shuffle")
KELVO_TRACKING_EVENT(RewardAdsSkip, Level, "reward_ads_skip")
KELVO_TRACKING_EVENT(RewardAdsGiftBox, Level, "reward_ads_gift_box")
KELVO_TRACKING_EVENT(RewardAdsWinGold, Level, "reward_ads_win_gold")
KELVO_TRACKING_EVENT(RewardAdsWinPopupUse, Level, "reward_ads_win_popup_use")
KELVO_TRACKING_EVENT(RewardAdsShopGold, Level, "reward_ads_shop_gold")
KELVO_TRACKING_EVENT(ShowRewardAdsPos, AdsPosition, "sra_position")
KELVO_TRACKING_EVENT(ShowFullAdsPos, AdsPosition, "sfa_position")
KELVO_TRACKING_EVENT(ClickBtnSpecialLevelPlay, Level, "click_btn_special_level_play")
KELVO_TRACKING_EVENT(ClickBtnSpecialLevelSkip, Level, "click_btn_special_level_skip")
KELVO_TRACKING_EVENT(ClickBtnSpecialLevelClose, Level, "click_btn_special_level_close")
KELVO_TRACKING_EVENT(ClickBtnBossLevelPlay, Level, "click_btn_boss_level_play")
KELVO_TRACKING_EVENT(ClickBtnBossLevelSkip, Level, "click_btn_boss_level_skip")
KELVO_TRACKING_EVENT(ClickBtnBossLevelClose, Level, "click_btn_boss_level_close")
KELVO_TRACKING_EVENT(ClickBtnQuitBossLevel, Level, "click_btn_quit_boss_level")
KELVO_TRACKING_EVENT(ClickBtnQuitBossLevelYes, Level, "click_btn_quit_boss_level_yes")
KELVO_TRACKING_EVENT(ClickBtnQuitBossLevelNo, Level, "click_btn_quit_boss_level_no")

#undef KELVO_TRACKING_EVENT

/// Result parameters and "result": whether the level was won.
class GameOver : public ResultLevel {
public:
    bool result = false;
    std::string Name() const override { return "game_over"; }
    AnalyticParams GetParams() const override;
};

/// Level parameters and "isEnable".
class ClickBtnUndo : public Level {
public:
    bool isEnable = false;
    std::string Name() const override { return "click_btn_undo"; }
    AnalyticParams GetParams() const override;
};

/// Level parameters and "buy": 1 when the item was bought.
class ClickBtnBuyBg1 : public Level {
public:
    bool isBuy = false;
    std::string Name() const override { return "click_btn_buy_bg_1"; }
    AnalyticParams GetParams() const override;
};

/// Level parameters and "bg_id", the background's number.
class RewardAdsBGUnlock : public Level {
public:
    std::string bgID;
    std::string Name() const override { return "reward_ads_bg_unlock"; }
    AnalyticParams GetParams() const override;
};

/// Level parameters and "count_sleep": normal levels still to play before the boss opens.
class ClickBtnSwitchMode : public Level {
public:
    std::string Name() const override { return "click_btn_switch_mode"; }
    AnalyticParams GetParams() const override;
};

} // namespace Kelvo::TrackingEvent
