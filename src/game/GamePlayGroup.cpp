#include "game/GamePlayGroup.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"

namespace Kelvo {

void GamePlayGroup::LocateGroup() { Pool::Set<GamePlayGroup>(this); }

void GamePlayGroup::SetPlayerData(const std::function<void(PlayerSecret&)>& action) {
    auto p = PlayerData();
    if (p) {
        if (action) action(*p);
        p->level = p->GetLevelModePlayInfo("NORMAL").level;
    }
    EventController::RaiseEvent(EventList::SAVE_DATA, EventParam());
}

int GamePlayGroup::GetLevelUnlockAddTube() const {
    for (const auto& item : featureRewardItems)
        if (item.name == "add-tube") return item.levelUnlock;
    return 4;
}

bool GamePlayGroup::IsHaveAddTube() const {
    auto p = PlayerData();
    return p && p->GetLevelModePlayInfo("NORMAL").level >= GetLevelUnlockAddTube();
}

bool GamePlayGroup::IsHaveGiftBox() const {
    auto p = PlayerData();
    if (!p) return false;
    int level = p->GetLevelModePlayInfo("NORMAL").level;
    for (const auto& item : featureRewardItems)
        if (item.name == "gift-box") return level >= item.levelUnlock;
    return level > 6;
}

} // namespace Kelvo
