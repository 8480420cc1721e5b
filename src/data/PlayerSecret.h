#pragma once
// The player's one persistent record, saved as JSON under "PlayerData" in the
// secured store. Fields are declared in their stored order; every change goes
// through GamePlayGroup::SetPlayerData, which also requests the save.
#include "core/IData.h"
#include "data/LocalClock.h"
#include "data/PlayerStats.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

class PlayerSecret;

/// a + b held to the int range: counters read from a save may already sit at the
/// top, and one more must not overflow.
int SaturatingAdd(int a, int b);

namespace WSP {
/// Ball-sort booster state.
struct PlayerData {
    int minorTubeLevel = 0; ///< tubes added in the current level
    int numberAddTube = 0;  ///< free add-tube charges
    int numberUndo = 3;
};
} // namespace WSP

struct GiftBoxData {
    int progress = 0; ///< levels counted toward the next box; claimable above 2
    int count = 0;    ///< boxes claimed so far
};

struct ShopBackground {
    std::optional<std::string> select; ///< chosen background, null until one is
    std::vector<std::string> unlock;
    std::vector<std::string> preUnlock;
    /// One entry per advertisement watched toward an item.
    std::vector<std::string> ads;

    int GetAdsCount(const std::string& itemID) const;
};

struct CooldownTime {
    std::int64_t shopAdsGold = 0; ///< tick stamp of the last gold taken for an ad in the shop

    static LocalDateTime GetDateTime(std::int64_t ticks) { return LocalClock::FromTicks(ticks); }
    static std::int64_t GetTicks(LocalDateTime dateTime) { return LocalClock::ToTicks(dateTime); }
    static std::int64_t GetTicks() { return LocalClock::NowTicks(); }
};

/// Progress in one level mode.
struct LevelModePlayInfo {
    int level = 1;       ///< the level to play next
    int levelUnlock = 1; ///< normal/special: highest reached; boss: normal level that opens the next boss
    int levelTracking = 0;
    int levelFirstTime = 0;
    int levelCompleteFirstTime = 0;
    int sessionStart = 0; ///< player's session when the current level was first started
    int countPlayLevel = 0;
    int countMove = 0;

    /// Bookkeeping of a level start. True when this level is started for the first time.
    bool UpdateNewLevel(const PlayerSecret& player);
    /// session - sessionStart + 1, held to the int range.
    int GetSessionCount(int session) const;
};

class PlayerSecret : public IData {
public:
    std::int64_t lastTickPlayTime = 0;  ///< stamp of the save before the latest one
    std::int64_t startTickPlayTime = 0; ///< stamp of the latest save
    std::optional<std::string> lastVersion;
    int session = 0;
    bool isNoAds = false; ///< kept for old saves; the services' record decides ads
    int gold = 0;
    // Legacy progress, from before the level modes; normalMode is built from these.
    int level = 1; ///< mirrors normalMode.level at every change
    int levelTracking = 1;
    int levelFirstTime = 0;
    int countPlayLevel = 0;
    int sessionStartLevel = 0;
    /// Application version -> AB-test version applied under it.
    std::map<std::string, std::string> dictUserVersion;
    bool isSoundOn = true;
    bool isVibrateOn = true;
    WSP::PlayerData wsp;
    GiftBoxData giftBox;
    ShopBackground shopBG;
    /// "NORMAL", "SPECIAL", "BOSS"; null, empty or blank means not decided yet.
    std::optional<std::string> gameMode;
    std::optional<std::string> gameModeTracking;
    /// Absent until first asked for, so old saves build it from the legacy fields.
    std::optional<LevelModePlayInfo> normalMode;
    LevelModePlayInfo specialMode;
    LevelModePlayInfo bossMode;
    CooldownTime cooldownTime;
    /// The shop's looks for the tubes and balls, and the companions, kept like the
    /// backgrounds. Records from before them have neither: empty, the first look is worn.
    ShopBackground shopTheme;
    ShopBackground shopCompanion;
    /// The language chosen in the settings ("de", "pt_BR"); absent (older records too): the
    /// device's locale decides.
    std::optional<std::string> language;
    /// Added after the first releases: a record from before reads it as absent, all zero.
    PlayerStats stats;

    bool IsFirstTime() const { return session == 1; }
    /// session - sessionStartLevel + 1, held to the int range.
    int LevelSessionCount() const;
    /// One more process start; a save already at the top stays there.
    void CountSession() { session = SaturatingAdd(session, 1); }

    /// Records the AB-test version applied under `version`; without isForceSet an
    /// existing entry is kept.
    void AddUserVersion(const std::string& version, const std::string& abVersion, bool isForceSet);

    /// Moves the play-time stamps on to now. Neither stamp ever moves backwards, so a
    /// device clock set back cannot undo a cooldown.
    void SaveLastPlayTime();
    /// The local time of lastTickPlayTime, or now when there is none.
    LocalDateTime GetLastPlayDateTime() const;

    /// The record of the current gameMode.
    LevelModePlayInfo& GetLevelModePlayInfo();
    /// "SPECIAL" and "BOSS" give their records; anything else (null too) the normal
    /// one, built from the legacy fields when missing.
    LevelModePlayInfo& GetLevelModePlayInfo(const std::optional<std::string>& mode);
    /// Levels started across the three modes, for analytics. Builds normalMode when
    /// it is still missing rather than read a record that is not there.
    int GetLevelTracking();

    /// Every mode to this normal level; level 1 (or below) is the new player's start,
    /// whose first level is the first bonus level.
    void CheatSetLevel(int normalLevel);
    /// Aligns boss progress with the normal level and leaves the mode undecided.
    void SetBossLevel(int normalLevel);

private:
    LevelModePlayInfo& NormalMode();
};

// JSON (ordered_json): members in declaration order; reading assigns only the members
// present, so absent ones keep the values already in the target; unknown members are
// ignored; a member of the wrong type, or an object with none of the record's members,
// throws (JsonReadError), so the whole record is refused. A level below 1 reads as 1.
void to_json(nlohmann::ordered_json& j, const GiftBoxData& v);
void from_json(const nlohmann::ordered_json& j, GiftBoxData& v);
void to_json(nlohmann::ordered_json& j, const ShopBackground& v);
void from_json(const nlohmann::ordered_json& j, ShopBackground& v);
void to_json(nlohmann::ordered_json& j, const CooldownTime& v);
void from_json(const nlohmann::ordered_json& j, CooldownTime& v);
void to_json(nlohmann::ordered_json& j, const LevelModePlayInfo& v);
void from_json(const nlohmann::ordered_json& j, LevelModePlayInfo& v);
void to_json(nlohmann::ordered_json& j, const PlayerSecret& v);
void from_json(const nlohmann::ordered_json& j, PlayerSecret& v);
namespace WSP {
void to_json(nlohmann::ordered_json& j, const PlayerData& v);
void from_json(const nlohmann::ordered_json& j, PlayerData& v);
} // namespace WSP

} // namespace Kelvo
