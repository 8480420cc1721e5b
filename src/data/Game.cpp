#include "data/Game.h"

#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <limits>

namespace Kelvo {

int Game::TimeFinishLevel() const {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeEndLevel - timeStartLevel).count();
    if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

namespace {
#define KELVO_GAME_FIELD(name) Game::FieldInfo{#name, &Game::name}
constexpr std::array FIELDS{
    KELVO_GAME_FIELD(isDebugReset),
    KELVO_GAME_FIELD(emptyData),
    KELVO_GAME_FIELD(abVersion),
    KELVO_GAME_FIELD(timeDelayFullAds),
    KELVO_GAME_FIELD(timeStartLevel),
    KELVO_GAME_FIELD(timeEndLevel),
    KELVO_GAME_FIELD(isSandBox),
    KELVO_GAME_FIELD(isCustomLevel),
    KELVO_GAME_FIELD(isFreeRule),
    KELVO_GAME_FIELD(isHaveGiftBox),
    KELVO_GAME_FIELD(isHaveSkillShuffle),
    KELVO_GAME_FIELD(isAbVersion41),
    KELVO_GAME_FIELD(isPrevewAddTube),
    KELVO_GAME_FIELD(isCameraAutoFit),
    KELVO_GAME_FIELD(isReskinVallor),
    KELVO_GAME_FIELD(versionReskinVallor),
    KELVO_GAME_FIELD(isMultipleMove),
    KELVO_GAME_FIELD(isHaveShop),
    KELVO_GAME_FIELD(isHaveProgressReward),
    KELVO_GAME_FIELD(isHaveSpecialLevel),
    KELVO_GAME_FIELD(isHaveSpecialLevelPopup),
    KELVO_GAME_FIELD(isSpecialLevelFlashBanner),
    KELVO_GAME_FIELD(isHaveCompanion),
    KELVO_GAME_FIELD(isHaveBossLevel),
    KELVO_GAME_FIELD(isHaveBossLevelPopup),
    KELVO_GAME_FIELD(isBossLevelFlashBanner),
    KELVO_GAME_FIELD(isFreeAddTubeIcon),
    KELVO_GAME_FIELD(isHaveCombo),
};
#undef KELVO_GAME_FIELD
} // namespace

std::span<const Game::FieldInfo> Game::Fields() { return FIELDS; }

void to_json(nlohmann::ordered_json& j, const Game& v) {
    j = nlohmann::ordered_json::object();
    for (const Game::FieldInfo& field : Game::Fields()) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(v.*member)>;
                if constexpr (std::is_same_v<Value, LocalDateTime>)
                    j[field.name] = LocalClock::ToTicks(v.*member);
                else
                    j[field.name] = v.*member;
            },
            field.member);
    }
}

void from_json(const nlohmann::ordered_json& j, Game& v) {
    const engine::JsonObject object(j);
    for (const Game::FieldInfo& field : Game::Fields()) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(v.*member)>;
                if constexpr (std::is_same_v<Value, LocalDateTime>) {
                    std::int64_t ticks = LocalClock::ToTicks(v.*member);
                    object.Optional(field.name, ticks);
                    v.*member = LocalClock::FromTicks(ticks);
                } else {
                    object.Optional(field.name, v.*member);
                }
            },
            field.member);
    }
}

} // namespace Kelvo
