#include "data/PlayerSecret.h"

#include "data/JsonMembers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Kelvo {

using Json = nlohmann::ordered_json;

namespace {
template <class T> Json Nullable(const std::optional<T>& value) { return value ? Json(*value) : Json(nullptr); }
} // namespace

// ---------------------------------------------------------------------------
// Operations

int ShopBackground::GetAdsCount(const std::string& itemID) const {
    return static_cast<int>(std::count(ads.begin(), ads.end(), itemID));
}

bool LevelModePlayInfo::UpdateNewLevel(const PlayerSecret& player) {
    levelTracking = level;
    ++countPlayLevel;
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

void PlayerSecret::SaveLastPlayTime() {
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

int PlayerSecret::GetLevelTracking() {
    return NormalMode().levelTracking + bossMode.levelTracking + specialMode.levelTracking - 1;
}

void PlayerSecret::CheatSetLevel(int normalLevel) {
    NormalMode().level = normalLevel;
    specialMode.level = normalLevel;
    wsp.minorTubeLevel = 0;
    SetBossLevel(normalLevel);
}

void PlayerSecret::SetBossLevel(int normalLevel) {
    // Wide arithmetic: the cheat panel passes whatever number was typed in.
    const std::int64_t n = normalLevel;
    bossMode.level = n < 2 ? 1 : static_cast<int>((n - 1) / 5 + 2);
    const std::int64_t rest = n % 5;
    const std::int64_t unlock = rest == 0 ? n : (rest > 0 ? n + 5 - rest : n - rest);
    bossMode.levelUnlock = static_cast<int>(std::min<std::int64_t>(unlock, std::numeric_limits<int>::max()));
    gameMode = std::string();
}

// ---------------------------------------------------------------------------
// JSON

namespace WSP {
void to_json(Json& j, const PlayerData& v) {
    j = Json::object();
    j["minorTubeLevel"] = v.minorTubeLevel;
    j["numberAddTube"] = v.numberAddTube;
    j["numberUndo"] = v.numberUndo;
}

void from_json(const Json& j, PlayerData& v) {
    ReadMember(j, "minorTubeLevel", v.minorTubeLevel);
    ReadMember(j, "numberAddTube", v.numberAddTube);
    ReadMember(j, "numberUndo", v.numberUndo);
}
} // namespace WSP

void to_json(Json& j, const GiftBoxData& v) {
    j = Json::object();
    j["progress"] = v.progress;
    j["count"] = v.count;
}

void from_json(const Json& j, GiftBoxData& v) {
    ReadMember(j, "progress", v.progress);
    ReadMember(j, "count", v.count);
}

void to_json(Json& j, const ShopBackground& v) {
    j = Json::object();
    j["select"] = Nullable(v.select);
    j["unlock"] = v.unlock;
    j["preUnlock"] = v.preUnlock;
    j["ads"] = v.ads;
}

void from_json(const Json& j, ShopBackground& v) {
    ReadMember(j, "select", v.select);
    ReadMember(j, "unlock", v.unlock);
    ReadMember(j, "preUnlock", v.preUnlock);
    ReadMember(j, "ads", v.ads);
}

void to_json(Json& j, const CooldownTime& v) {
    j = Json::object();
    j["shopAdsGold"] = v.shopAdsGold;
}

void from_json(const Json& j, CooldownTime& v) {
    ReadMember(j, "shopAdsGold", v.shopAdsGold);
}

void to_json(Json& j, const LevelModePlayInfo& v) {
    j = Json::object();
    j["level"] = v.level;
    j["levelUnlock"] = v.levelUnlock;
    j["levelTracking"] = v.levelTracking;
    j["levelFirstTime"] = v.levelFirstTime;
    j["levelCompleteFirstTime"] = v.levelCompleteFirstTime;
    j["sessionStart"] = v.sessionStart;
    j["countPlayLevel"] = v.countPlayLevel;
    j["countMove"] = v.countMove;
}

void from_json(const Json& j, LevelModePlayInfo& v) {
    ReadMember(j, "level", v.level);
    ReadMember(j, "levelUnlock", v.levelUnlock);
    ReadMember(j, "levelTracking", v.levelTracking);
    ReadMember(j, "levelFirstTime", v.levelFirstTime);
    ReadMember(j, "levelCompleteFirstTime", v.levelCompleteFirstTime);
    ReadMember(j, "sessionStart", v.sessionStart);
    ReadMember(j, "countPlayLevel", v.countPlayLevel);
    ReadMember(j, "countMove", v.countMove);
}

void to_json(Json& j, const PlayerSecret& v) {
    j = Json::object();
    j["lastTickPlayTime"] = v.lastTickPlayTime;
    j["startTickPlayTime"] = v.startTickPlayTime;
    j["lastVersion"] = Nullable(v.lastVersion);
    j["session"] = v.session;
    j["isNoAds"] = v.isNoAds;
    j["gold"] = v.gold;
    j["level"] = v.level;
    j["levelTracking"] = v.levelTracking;
    j["levelFirstTime"] = v.levelFirstTime;
    j["countPlayLevel"] = v.countPlayLevel;
    j["sessionStartLevel"] = v.sessionStartLevel;
    j["dictUserVersion"] = v.dictUserVersion;
    j["isSoundOn"] = v.isSoundOn;
    j["isVibrateOn"] = v.isVibrateOn;
    j["wsp"] = v.wsp;
    j["giftBox"] = v.giftBox;
    j["shopBG"] = v.shopBG;
    j["gameMode"] = Nullable(v.gameMode);
    j["gameModeTracking"] = Nullable(v.gameModeTracking);
    j["normalMode"] = Nullable(v.normalMode);
    j["specialMode"] = v.specialMode;
    j["bossMode"] = v.bossMode;
    j["cooldownTime"] = v.cooldownTime;
}

void from_json(const Json& j, PlayerSecret& v) {
    ReadMember(j, "lastTickPlayTime", v.lastTickPlayTime);
    ReadMember(j, "startTickPlayTime", v.startTickPlayTime);
    ReadMember(j, "lastVersion", v.lastVersion);
    ReadMember(j, "session", v.session);
    ReadMember(j, "isNoAds", v.isNoAds);
    ReadMember(j, "gold", v.gold);
    ReadMember(j, "level", v.level);
    ReadMember(j, "levelTracking", v.levelTracking);
    ReadMember(j, "levelFirstTime", v.levelFirstTime);
    ReadMember(j, "countPlayLevel", v.countPlayLevel);
    ReadMember(j, "sessionStartLevel", v.sessionStartLevel);
    ReadMember(j, "dictUserVersion", v.dictUserVersion);
    ReadMember(j, "isSoundOn", v.isSoundOn);
    ReadMember(j, "isVibrateOn", v.isVibrateOn);
    ReadMember(j, "wsp", v.wsp);
    ReadMember(j, "giftBox", v.giftBox);
    ReadMember(j, "shopBG", v.shopBG);
    ReadMember(j, "gameMode", v.gameMode);
    ReadMember(j, "gameModeTracking", v.gameModeTracking);
    ReadMember(j, "normalMode", v.normalMode);
    ReadMember(j, "specialMode", v.specialMode);
    ReadMember(j, "bossMode", v.bossMode);
    ReadMember(j, "cooldownTime", v.cooldownTime);
}

} // namespace Kelvo
