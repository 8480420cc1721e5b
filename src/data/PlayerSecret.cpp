/*
 * Keeps the progress rules of the player record and turns the record into JSON and back. The level
 * modes share one bookkeeping type; the normal mode's record is built on demand from the legacy
 * fields, so the methods here reach it through NormalMode() rather than the optional itself.
 * Counter sums are made in 64 bits and clamped on the way back to int. One member table per record
 * drives both writing and reading, and a level that is too low is raised in from_json.
 */
#include "data/PlayerSecret.h"

#include "data/JsonMembers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

namespace Kelvo {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------
// Operations

namespace {
// Callers must do their sum in 64 bits before passing it: 2147483647 + 1 arrives as 2147483648 and
// comes back as 2147483647.
int Clamped(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

int SaturatingAdd(int a, int b) { return Clamped(static_cast<std::int64_t>(a) + b); }

// Both ends count: started in session 5 and now in session 7 gives 7 - 5 + 1 = 3, and the starting
// session itself gives 1.
int LevelModePlayInfo::GetSessionCount(int session) const {
    return Clamped(static_cast<std::int64_t>(session) - sessionStart + 1);
}

int PlayerSecret::LevelSessionCount() const { return Clamped(static_cast<std::int64_t>(session) - sessionStartLevel + 1); }

int ShopBackground::GetAdsCount(const std::string& itemID) const {
    return static_cast<int>(std::count(ads.begin(), ads.end(), itemID));
}

// With levelFirstTime 7, level 8 and countPlayLevel 3, the count goes to 4, then the first start
// of level 8 resets it to 1 and stamps sessionStart. Starting level 8 again makes it 2 and returns
// false.
bool LevelModePlayInfo::UpdateNewLevel(const PlayerSecret& player) {
    levelTracking = level;
    countPlayLevel = SaturatingAdd(countPlayLevel, 1);
    levelUnlock = std::max(levelUnlock, level);
    countMove = 0;
    if (levelFirstTime == level) return false;
    levelFirstTime = level;
    countPlayLevel = 1;
    sessionStart = player.session;
    return true;
}

void PlayerSecret::AddUserVersion(const std::string& version, const std::string& abVersion, bool isForceSet) {
    if (isForceSet)
        dictUserVersion[version] = abVersion;
    else
        dictUserVersion.try_emplace(version, abVersion);
}

// With stamps 100 and 200 and the clock at 300, they become 200 and 300. If the clock then reads
// 150, both end at 300.
void PlayerSecret::SaveLastPlayTime() {
    // Must come first: the next line overwrites the stamp this one takes over, and uses the new
    // value as its lower bound.
    lastTickPlayTime = std::max(lastTickPlayTime, startTickPlayTime);
    startTickPlayTime = std::max(lastTickPlayTime, CooldownTime::GetTicks());
}

LocalDateTime PlayerSecret::GetLastPlayDateTime() const {
    return lastTickPlayTime == 0 ? LocalClock::Now() : CooldownTime::GetDateTime(lastTickPlayTime);
}

LevelModePlayInfo& PlayerSecret::GetLevelModePlayInfo() { return GetLevelModePlayInfo(gameMode); }

LevelModePlayInfo& PlayerSecret::GetLevelModePlayInfo(const std::optional<std::string>& mode) {
    if (mode == "SPECIAL") return specialMode;
    if (mode == "BOSS") return bossMode;
    return NormalMode();
}

// Copies once: after that the legacy fields are no longer read here, so later changes to them do
// not reach normalMode.
LevelModePlayInfo& PlayerSecret::NormalMode() {
    if (!normalMode) {
        LevelModePlayInfo built;
        built.level = level;
        built.levelUnlock = level;
        built.levelTracking = levelTracking;
        built.levelFirstTime = levelFirstTime;
        built.sessionStart = sessionStartLevel;
        built.countPlayLevel = countPlayLevel;
        built.levelCompleteFirstTime = levelFirstTime;
        built.countMove = 0;
        normalMode = built;
    }
    return *normalMode;
}

// The 1 taken off offsets the legacy levelTracking default of 1: a fresh record gives 1 + 0 + 0 -
// 1 = 0, while 12, 3 and 2 give 16.
int PlayerSecret::GetLevelTracking() {
    return Clamped(static_cast<std::int64_t>(NormalMode().levelTracking) + bossMode.levelTracking +
                   specialMode.levelTracking - 1);
}

void PlayerSecret::CheatSetLevel(int normalLevel) {
    NormalMode().level = normalLevel;
    specialMode.level = normalLevel;
    wsp.minorTubeLevel = 0;
    // Has to run before the level 1 case below, which replaces the levelUnlock written here.
    SetBossLevel(normalLevel);
    // Aligned with level 1 the first bonus level would wait for level 5, and the
    // screw-sort tutorial with it.
    if (normalLevel <= 1) bossMode.levelUnlock = 1;
}

// Bosses open at multiples of 5. Normal level 12 gives boss level 11 / 5 + 2 = 4, unlocking at 12
// + 5 - 2 = 15; level 15 gives the same 4 and 15; level 16 moves on to 5 and 20.
void PlayerSecret::SetBossLevel(int normalLevel) {
    // Wide arithmetic: the cheat panel passes whatever number was typed in.
    const std::int64_t n = normalLevel;
    bossMode.level = n < 2 ? 1 : static_cast<int>((n - 1) / 5 + 2);
    const std::int64_t rest = n % 5;
    // Rounds up to a multiple of 5. C++ gives a negative remainder for a negative n, hence the
    // third case: -7 has rest -2 and rounds to -5.
    const std::int64_t unlock = rest == 0 ? n : (rest > 0 ? n + 5 - rest : n - rest);
    bossMode.levelUnlock = static_cast<int>(std::min<std::int64_t>(unlock, std::numeric_limits<int>::max()));
    gameMode = std::string();
}

// ---------------------------------------------------------------------------
// JSON: each record's members, listed once in declaration order.

namespace {

// The quoted names are the keys in stored saves: renaming one makes older records read as lacking
// that member.
constexpr auto PLAYER_DATA_MEMBERS = std::tuple{
    Member("minorTubeLevel", &WSP::PlayerData::minorTubeLevel),
    Member("numberAddTube", &WSP::PlayerData::numberAddTube),
    Member("numberUndo", &WSP::PlayerData::numberUndo),
};

constexpr auto GIFT_BOX_MEMBERS = std::tuple{
    Member("progress", &GiftBoxData::progress),
    Member("count", &GiftBoxData::count),
};

constexpr auto SHOP_BACKGROUND_MEMBERS = std::tuple{
    Member("select", &ShopBackground::select),
    Member("unlock", &ShopBackground::unlock),
    Member("preUnlock", &ShopBackground::preUnlock),
    Member("ads", &ShopBackground::ads),
};

constexpr auto COOLDOWN_TIME_MEMBERS = std::tuple{
    Member("shopAdsGold", &CooldownTime::shopAdsGold),
};

constexpr auto LEVEL_MODE_MEMBERS = std::tuple{
    Member("level", &LevelModePlayInfo::level),
    Member("levelUnlock", &LevelModePlayInfo::levelUnlock),
    Member("levelTracking", &LevelModePlayInfo::levelTracking),
    Member("levelFirstTime", &LevelModePlayInfo::levelFirstTime),
    Member("levelCompleteFirstTime", &LevelModePlayInfo::levelCompleteFirstTime),
    Member("sessionStart", &LevelModePlayInfo::sessionStart),
    Member("countPlayLevel", &LevelModePlayInfo::countPlayLevel),
    Member("countMove", &LevelModePlayInfo::countMove),
};

constexpr auto PLAYER_SECRET_MEMBERS = std::tuple{
    Member("lastTickPlayTime", &PlayerSecret::lastTickPlayTime),
    Member("startTickPlayTime", &PlayerSecret::startTickPlayTime),
    Member("lastVersion", &PlayerSecret::lastVersion),
    Member("session", &PlayerSecret::session),
    Member("isNoAds", &PlayerSecret::isNoAds),
    Member("gold", &PlayerSecret::gold),
    Member("level", &PlayerSecret::level),
    Member("levelTracking", &PlayerSecret::levelTracking),
    Member("levelFirstTime", &PlayerSecret::levelFirstTime),
    Member("countPlayLevel", &PlayerSecret::countPlayLevel),
    Member("sessionStartLevel", &PlayerSecret::sessionStartLevel),
    Member("dictUserVersion", &PlayerSecret::dictUserVersion),
    Member("isSoundOn", &PlayerSecret::isSoundOn),
    Member("isVibrateOn", &PlayerSecret::isVibrateOn),
    Member("wsp", &PlayerSecret::wsp),
    Member("giftBox", &PlayerSecret::giftBox),
    Member("shopBG", &PlayerSecret::shopBG),
    Member("gameMode", &PlayerSecret::gameMode),
    Member("gameModeTracking", &PlayerSecret::gameModeTracking),
    Member("normalMode", &PlayerSecret::normalMode),
    Member("specialMode", &PlayerSecret::specialMode),
    Member("bossMode", &PlayerSecret::bossMode),
    Member("cooldownTime", &PlayerSecret::cooldownTime),
    Member("shopTheme", &PlayerSecret::shopTheme),
    Member("shopCompanion", &PlayerSecret::shopCompanion),
    Member("language", &PlayerSecret::language),
    Member("stats", &PlayerSecret::stats),
};

} // namespace

namespace WSP {
// Kept inside WSP because nlohmann/json finds conversions by argument-dependent lookup, which
// searches the namespace of the type.
void to_json(Json& j, const PlayerData& v) { WriteMembers(j, v, PLAYER_DATA_MEMBERS); }
void from_json(const Json& j, PlayerData& v) { ReadMembers(j, v, PLAYER_DATA_MEMBERS); }
} // namespace WSP

void to_json(Json& j, const GiftBoxData& v) { WriteMembers(j, v, GIFT_BOX_MEMBERS); }
void from_json(const Json& j, GiftBoxData& v) { ReadMembers(j, v, GIFT_BOX_MEMBERS); }

void to_json(Json& j, const ShopBackground& v) { WriteMembers(j, v, SHOP_BACKGROUND_MEMBERS); }
void from_json(const Json& j, ShopBackground& v) { ReadMembers(j, v, SHOP_BACKGROUND_MEMBERS); }

void to_json(Json& j, const CooldownTime& v) { WriteMembers(j, v, COOLDOWN_TIME_MEMBERS); }
void from_json(const Json& j, CooldownTime& v) { ReadMembers(j, v, COOLDOWN_TIME_MEMBERS); }

void to_json(Json& j, const LevelModePlayInfo& v) { WriteMembers(j, v, LEVEL_MODE_MEMBERS); }
void from_json(const Json& j, LevelModePlayInfo& v) {
    ReadMembers(j, v, LEVEL_MODE_MEMBERS);
    // Level numbers count from 1; a lower one (a hand-edited save) would index before the first level.
    v.level = std::max(v.level, 1);
}

void to_json(Json& j, const PlayerSecret& v) { WriteMembers(j, v, PLAYER_SECRET_MEMBERS); }
void from_json(const Json& j, PlayerSecret& v) {
    // {} and other objects of none of these members are not a save of ours; reading
    // them as a fresh record would hide that something else was stored.
    if (j.is_object() && !HasAnyMember(j, PLAYER_SECRET_MEMBERS))
        throw JsonReadError(JsonError{JsonProblem::Invalid, {}, "holds none of the player record's members"});
    ReadMembers(j, v, PLAYER_SECRET_MEMBERS);
    // The mode records repair their own level as they are read; this legacy one needs its own
    // repair because NormalMode() may copy it into a new record.
    v.level = std::max(v.level, 1);
}

} // namespace Kelvo
