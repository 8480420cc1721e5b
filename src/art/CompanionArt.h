#pragma once
// The companions that sit on the in-game companion button: a cat, an owl and
// a robot, each awake, mid-blink and asleep, drawn in code on a clear square.
#include "engine/core/Sprite.h"

#include <array>
#include <memory>
#include <string_view>

namespace Kelvo::Art {

enum class Companion { Cat, Owl, Robot };
enum class CompanionPose { Awake, Blink, Asleep };

inline constexpr std::array<Companion, 3> ALL_COMPANIONS{Companion::Cat, Companion::Owl, Companion::Robot};

/// The shop item name of a companion ("cat", "owl", "robot").
std::string_view CompanionName(Companion c);
/// The companion an item name stands for; anything else is the cat.
Companion CompanionByName(std::string_view name);

class CompanionArt {
public:
    static constexpr int TEXTURE_PIXELS = 192;
    /// A square picture, the character filling most of it, pivot at the centre.
    static std::shared_ptr<engine::Sprite> Portrait(Companion who, CompanionPose pose, int pixels = TEXTURE_PIXELS);
};

} // namespace Kelvo::Art
