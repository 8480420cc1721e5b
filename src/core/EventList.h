#pragma once
// Every name of the event bus and of the typed streams. Names are compared by
// exact, case-sensitive equality, so raisers and handlers use these constants
// and never spell the texts again.
#include <string_view>

namespace Kelvo {

struct EventList {
    static constexpr std::string_view NONE = "NONE";
    static constexpr std::string_view SAVE_DATA = "SAVE_DATA";

    struct GamePlay {
        static constexpr std::string_view APPLY_AB_TEST = "GamePlay.APPLY_AB_TEST";
        static constexpr std::string_view SCENE_INIT = "GamePlay.SCENE_INIT";
        /// Typed stream of int: the player's gold after the change.
        static constexpr std::string_view UPDATE_PLAYER_GOLD = "GamePlay.UPDATE_PLAYER_GOLD";
        static constexpr std::string_view NEW_GAME = "GamePlay.NEW_GAME";
        static constexpr std::string_view NEW_GAME_NORMAL = "GamePlay.NEW_GAME_NORMAL";
        static constexpr std::string_view NEW_GAME_SPECIAL = "GamePlay.NEW_GAME_SPECIAL";
        static constexpr std::string_view NEW_GAME_BOSS = "GamePlay.NEW_GAME_BOSS";
        /// The daily puzzle, outside the progression; p0 is its UTC day number.
        static constexpr std::string_view NEW_GAME_DAILY = "GamePlay.NEW_GAME_DAILY";
        static constexpr std::string_view LEVEL_WIN = "GamePlay.LEVEL_WIN";
        static constexpr std::string_view LEVEL_LOSE = "GamePlay.LEVEL_LOSE";
        static constexpr std::string_view LEVEL_SKIP = "GamePlay.LEVEL_SKIP";
        static constexpr std::string_view SSP_SELECT_SCREW = "GamePlay.SSP_SELECT_SCREW";
        static constexpr std::string_view SSP_SELECT_HOLE = "GamePlay.SSP_SELECT_HOLE";
        static constexpr std::string_view WSP_SELECT_BALL = "GamePlay.WSP_SELECT_BALL";
        static constexpr std::string_view WSP_SELECT_TUBE = "GamePlay.WSP_SELECT_TUBE";
        /// Typed streams of string (always the empty string).
        static constexpr std::string_view NEW_TUBE_COMPLETE = "GamePlay.NEW_TUBE_COMPLETE";
        static constexpr std::string_view NEW_BALL_MOVE = "GamePlay.NEW_BALL_MOVE";
        static constexpr std::string_view UNDO_MOVE = "GamePlay.UNDO_MOVE";
        static constexpr std::string_view END_LEVEL_ADS = "GamePlay.END_LEVEL_ADS";
    };

    struct Service {
        static constexpr std::string_view LOAD_SCENE = "Service.LOAD_SCENE";
        static constexpr std::string_view FIREBASE_LOADED = "Service.FIREBASE_LOADED";
        static constexpr std::string_view FACEBOOK_LOADED = "Service.FACEBOOK_LOADED";
        static constexpr std::string_view INIT_AD_DONE = "Service.INIT_AD_DONE";
        static constexpr std::string_view COUNT_ONE_SEC = "Service.COUNT_ONE_SEC";
        static constexpr std::string_view REMOTE_CONFIG_LOADED = "Service.REMOTE_CONFIG_LOADED";
        static constexpr std::string_view UPDATE_TIME_SERVER = "Service.UPDATE_TIME_SERVER";
        /// p0: the 64-bit count of interstitials shown so far.
        static constexpr std::string_view PUSH_SHOW_INTER = "Service.PUSH_SHOW_INTER";
    };
};

/// The confirmation dialog's stream and its two answers. The dialog class
/// derives from this holder, so ScreenConfirm::RESULT reads as it should.
struct ScreenConfirmEvents {
    /// Typed stream of string: YES or NO.
    static constexpr std::string_view RESULT = "ScreenConfirm.RESULT";
    static constexpr std::string_view YES = "ScreenConfirm.YES";
    static constexpr std::string_view NO = "ScreenConfirm.NO";
};

} // namespace Kelvo
