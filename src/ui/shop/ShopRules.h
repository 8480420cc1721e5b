#pragma once
// The shop's rules over plain data: which items the player owns, what a view
// shows, the upgrade of old stored names, the pre-unlock record, the authoring
// reorder and the gold button's cool-down. The screen applies them to the
// player record; the tests and tools reach them without a scene.
#include "ui/shop/ShopItemScrollData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kelvo {
struct ShopBackground;
class PlayerSecret;
} // namespace Kelvo

namespace Kelvo::ShopRules {

/// Rewarded ads a level-reached item costs.
constexpr int LEVEL_ITEM_ADS = 3;

/// The view states of an item.
inline constexpr const char* SELECT = "SELECT";
inline constexpr const char* UNLOCK = "UNLOCK";
inline constexpr const char* GOLD_LOCK = "GOLD-LOCK";
inline constexpr const char* LEVEL_LOCK = "LEVEL-LOCK";
inline constexpr const char* ADS_LOCK = "ADS-LOCK";
inline constexpr const char* LOCK = "LOCK";

/// The player's record of what is owned, chosen and watched for items of this type:
/// the looks' and the companions' own, the backgrounds' for anything else.
ShopBackground& RecordOf(PlayerSecret& player, const std::string& itemType);
const ShopBackground& RecordOf(const PlayerSecret& player, const std::string& itemType);

/// Ads still to watch: never below zero.
int RemainingAds(const ShopItemScrollData& item, int adsCount);
/// The state an item's view shows at the player's normal level.
std::string ViewState(const ShopItemScrollData& item, int normalLevel, int adsCount);
/// Share of the ads already watched, in [0, 1] (0 for an item that needs none).
float AdsFill(const ShopItemScrollData& item, int adsCount);

/// Unlocks what the player owns, prices level-reached items in ads and unlocks
/// those watched enough; then `bg.unlock` lists every unlocked item in item
/// order, followed by its earlier entries that are no item here.
void UpdateUnlock(const ShopItems& items, ShopBackground& bg, int normalLevel);

/// Old saves named the first six backgrounds "a" to "f"; they are "1" to "6" now.
/// Rewrites `unlock` and `preUnlock`; true when anything changed.
bool MigrateStoredNames(ShopBackground& bg);

/// Records the items bought before their level (authored locked, levelUnlock above
/// `levelTracking`, owned) in `preUnlock`, lowest level first, each once. True when
/// anything was added.
bool RecordPreUnlock(const ShopItems& items, ShopBackground& bg, int levelTracking);

/// Authoring: puts the items in `order` and spaces the level items' levels 10 apart
/// from the lowest one. A name in `order` that no item has changes nothing (false,
/// with the name in `error`); items the order leaves out keep their place after it.
bool FixBackgroundItems(ShopItems& items, const std::vector<std::string>& order, std::string* error = nullptr);

// ---- the gold button's cool-down, in local clock ticks (100 ns)
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
/// Seconds left of a cool-down of `maxSeconds` started at `startTicks`. A start in the
/// future (the clock was set back) leaves at most the whole cool-down, never more.
double CooldownRemaining(std::int64_t startTicks, std::int64_t nowTicks, float maxSeconds);
/// "m:ss" with the whole minutes, however many ("12:05", "0:59").
std::string FormatCooldown(double remainingSeconds);

} // namespace Kelvo::ShopRules
