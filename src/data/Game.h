#pragma once
// The run-time feature switches and level timing. Never saved: the AB-test
// controller rebuilds it at every start, and the cheat panel edits it field by field
// through Fields().
#include "core/IData.h"
#include "data/LocalClock.h"

#include <nlohmann/json_fwd.hpp>

#include <span>
#include <variant>

namespace Kelvo {

class Game : public IData {
public:
    bool isDebugReset = false; ///< a cheat reset is running: saving is suppressed
    int emptyData = 0;
    int abVersion = 0;
    float timeDelayFullAds = 0; ///< least seconds between interstitials
    LocalDateTime timeStartLevel = LocalClock::Origin();
    LocalDateTime timeEndLevel = LocalClock::Origin();
    bool isSandBox = false;
    bool isCustomLevel = false;
    bool isFreeRule = false; ///< a ball may go on any colour
    bool isHaveGiftBox = false;
    bool isHaveSkillShuffle = false;
    bool isAbVersion41 = false; ///< booster layout with charges
    bool isPrevewAddTube = false;
    bool isCameraAutoFit = false;
    bool isReskinVallor = false;
    int versionReskinVallor = 0;
    bool isMultipleMove = false;
    bool isHaveShop = false;
    bool isHaveProgressReward = false;
    bool isHaveSpecialLevel = false;
    bool isHaveSpecialLevelPopup = false;
    bool isSpecialLevelFlashBanner = false;
    bool isHaveCompanion = false;
    bool isHaveBossLevel = false;
    bool isHaveBossLevelPopup = false;
    bool isBossLevelFlashBanner = false;
    bool isFreeAddTubeIcon = false;
    bool isHaveCombo = false;

    void SetTimeStartLevel() { timeStartLevel = LocalClock::Now(); }
    void SetTimeEndLevel() { timeEndLevel = LocalClock::Now(); }
    /// Whole seconds from start to end of the level, truncated toward zero.
    int TimeFinishLevel() const;

    struct FieldInfo {
        const char* name;
        std::variant<bool Game::*, int Game::*, float Game::*, LocalDateTime Game::*> member;
    };
    /// Every field, in declaration order (also the JSON order). Date-times are listed
    /// so the list is complete; the cheat panel edits the other kinds.
    static std::span<const FieldInfo> Fields();
};

/// A sandbox scene's authored record. Date-times are tick counts; absent members keep
/// their values, unknown ones are ignored, a wrong type throws (engine::JsonReadError).
void to_json(nlohmann::ordered_json& j, const Game& v);
void from_json(const nlohmann::ordered_json& j, Game& v);

} // namespace Kelvo
