#pragma once
// Which of the five game scenes a player gets, from the run-time feature switches.
#include "data/Game.h"

#include <string>

namespace Kelvo {

inline std::string SkinSceneName(const Game& game) {
    if (game.isReskinVallor) return game.versionReskinVallor == 3 ? "Game-Skin-3" : "Game-Skin-2";
    if (game.isHaveShop) return game.isHaveCompanion ? "Game-Skin-5" : "Game-Skin-4";
    return "Game-Skin-1";
}

} // namespace Kelvo
