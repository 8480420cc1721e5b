#include "ui/shop/ShopRules.h"

#include "data/PlayerSecret.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Kelvo::ShopRules {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

ShopBackground& RecordOf(PlayerSecret& player, const std::string& itemType) {
    if (itemType == ShopItemScrollData::THEME) return player.shopTheme;
    if (itemType == ShopItemScrollData::COMPANION) return player.shopCompanion;
    return player.shopBG;
}

const ShopBackground& RecordOf(const PlayerSecret& player, const std::string& itemType) {
    return RecordOf(const_cast<PlayerSecret&>(player), itemType);
}

int RemainingAds(const ShopItemScrollData& item, int adsCount) { return std::max(0, item.adsUnlock - adsCount); }

std::string ViewState(const ShopItemScrollData& item, int normalLevel, int adsCount) {
    if (item.isSelect) return SELECT;
    if (!item.isLock) return UNLOCK;
    if (item.goldUnlock > 0) return GOLD_LOCK;
    if (item.IsLevelLock(normalLevel)) return LEVEL_LOCK;
    if (RemainingAds(item, adsCount) > 0) return ADS_LOCK;
    return LOCK;
}

float AdsFill(const ShopItemScrollData& item, int adsCount) {
    if (item.adsUnlock <= 0) return 0.f;
    return std::clamp(static_cast<float>(adsCount) / static_cast<float>(item.adsUnlock), 0.f, 1.f);
}

void UpdateUnlock(const ShopItems& items, ShopBackground& bg, int normalLevel) {
    for (const auto& item : items)
        if (item && item->isLock && Contains(bg.unlock, item->name)) item->isLock = false;
    for (const auto& item : items)
        if (item && item->isLock && item->IsLevelUnlock(normalLevel)) item->adsUnlock = LEVEL_ITEM_ADS;
    for (const auto& item : items)
        if (item && item->isLock && item->adsUnlock > 0 && bg.GetAdsCount(item->name) >= item->adsUnlock)
            item->isLock = false;

    std::vector<std::string> unlock;
    for (const auto& item : items)
        if (item && !item->isLock && !Contains(unlock, item->name)) unlock.push_back(item->name);
    for (const std::string& earlier : bg.unlock)
        if (!Contains(unlock, earlier)) unlock.push_back(earlier);
    bg.unlock = std::move(unlock);
}

bool MigrateStoredNames(ShopBackground& bg) {
    static const std::map<std::string, std::string> RENAMED = {{"a", "1"}, {"b", "2"}, {"c", "3"},
                                                               {"d", "4"}, {"e", "5"}, {"f", "6"}};
    bool changed = false;
    for (auto* list : {&bg.unlock, &bg.preUnlock})
        for (std::string& name : *list)
            if (auto it = RENAMED.find(name); it != RENAMED.end()) {
                name = it->second;
                changed = true;
            }
    return changed;
}

bool RecordPreUnlock(const ShopItems& items, ShopBackground& bg, int levelTracking) {
    std::vector<std::shared_ptr<ShopItemScrollData>> bought;
    for (const auto& item : items)
        if (item && item->authoredLock && item->levelUnlock > 0 && item->levelUnlock > levelTracking &&
            Contains(bg.unlock, item->name))
            bought.push_back(item);
    std::stable_sort(bought.begin(), bought.end(),
                     [](const auto& a, const auto& b) { return a->levelUnlock < b->levelUnlock; });
    bool changed = false;
    for (const auto& item : bought)
        if (!Contains(bg.preUnlock, item->name)) {
            bg.preUnlock.push_back(item->name);
            changed = true;
        }
    return changed;
}

bool FixBackgroundItems(ShopItems& items, const std::vector<std::string>& order, std::string* error) {
    ShopItems sorted;
    for (const std::string& name : order) {
        auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item && item->name == name; });
        if (it == items.end()) {
            if (error) *error = name;
            return false;
        }
        if (std::find(sorted.begin(), sorted.end(), *it) == sorted.end()) sorted.push_back(*it);
    }
    for (const auto& item : items)
        if (std::find(sorted.begin(), sorted.end(), item) == sorted.end()) sorted.push_back(item);
    items = std::move(sorted);

    int lowest = 0;
    for (const auto& item : items)
        if (item && item->authoredLock && item->levelUnlock > 0 && (lowest == 0 || item->levelUnlock < lowest))
            lowest = item->levelUnlock;
    int next = lowest;
    for (const auto& item : items)
        if (item && item->authoredLock && item->levelUnlock > 0) {
            item->levelUnlock = next;
            next += 10;
        }
    return true;
}

double CooldownRemaining(std::int64_t startTicks, std::int64_t nowTicks, float maxSeconds) {
    const double length = std::max(0.f, maxSeconds);
    // A tampered stamp may put the difference beyond 64 bits: it then saturates.
    std::int64_t diff = 0;
    if (__builtin_sub_overflow(nowTicks, startTicks, &diff))
        diff = nowTicks > startTicks ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    const double elapsed = static_cast<double>(diff) / TICKS_PER_SECOND;
    return std::clamp(length - elapsed, 0.0, length);
}

std::string FormatCooldown(double remainingSeconds) {
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, remainingSeconds)));
    return fmt::format("{0:d}:{1:02d}", whole / 60, whole % 60);
}

} // namespace Kelvo::ShopRules
