#include "game/GamePlayGroup.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/GameMode.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

namespace Kelvo {

void GamePlayGroup::LocateGroup() { Pool::Set<GamePlayGroup>(this); }

bool GamePlayGroup::IsEmptyGameMode() const {
    auto p = PlayerData();
    return !p || GameMode::IsEmpty(p->gameMode);
}

void GamePlayGroup::SetPlayerData(const std::function<void(PlayerSecret&)>& action) {
    auto p = PlayerData();
    if (p) {
        if (action) action(*p);
        p->level = p->GetLevelModePlayInfo("NORMAL").level;
    }
    EventController::RaiseEvent(EventList::SAVE_DATA, EventParam());
}

void GamePlayGroup::SetNextBossLevel() {
    SetPlayerData([](PlayerSecret& p) {
        LevelModePlayInfo& normal = p.GetLevelModePlayInfo("NORMAL");
        LevelModePlayInfo& boss = p.GetLevelModePlayInfo("BOSS");
        if (boss.level == 1) normal.level = SaturatingAdd(normal.level, 1);
        boss.level = SaturatingAdd(boss.level, 1);
        boss.levelUnlock = SaturatingAdd((normal.level / 5) * 5, 5);
        p.gameMode = std::string();
    });
}

void GamePlayGroup::SetBossLevelMatchNormalLevel() {
    SetPlayerData([](PlayerSecret& p) { p.SetBossLevel(p.GetLevelModePlayInfo("NORMAL").level); });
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

engine::Sequence GamePlayGroup::RunTweenShowUp(const std::vector<engine::SpriteRenderer*>& renders) {
    // Abandoning the old fade would leave its sprites part-way and drop what its
    // caller appended (the win check); completing it puts both right.
    engine::Tweens::Kill(SHOW_UP_ID, true);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetId(SHOW_UP_ID);
    for (engine::SpriteRenderer* r : renders) {
        if (!r) continue;
        float alpha = r->color.a;
        engine::Sequence one = engine::Tweens::CreateSequence();
        one.Append(engine::Tweens::Fade(*r, 0.f, 0.f));
        one.Append(engine::Tweens::Fade(*r, alpha, SHOW_UP_SECONDS).SetEase(engine::Ease::InOutExpo));
        sequence.Join(one);
    }
    return sequence;
}

void GamePlayGroup::LogCameraSize() const {
    engine::Camera* cam = mainCamera.Get();
    if (!cam) return;
    float height = 2.f * cam->orthographicSize;
    float width = height * cam->aspect();
    engine::Log::Error(fmt::format("width : {}", width));
    engine::Log::Error(fmt::format("height : {}", height));
}

} // namespace Kelvo
