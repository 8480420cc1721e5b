#pragma once
// The authored scenes of the game, built in code: the controller scene that
// lives for the whole run, and the game scene with the groups and the board.
#include "wsp/BoardTemplates.h"
#include "wsp/ListBallColorConfig.h"

#include <memory>

namespace Kelvo::Scenes {

inline constexpr const char* CONTROLLER_SCENE = "Game";
inline constexpr const char* GAME_SCENE = "Game-Skin-1";

/// Registers every scene with the scene manager (idempotent).
void RegisterAll();

/// The procedural board art: tube bodies by capacity, markers, icon.
WSP::BoardArt MakeBoardArt();
/// The shipped ball palette with its looks drawn.
std::shared_ptr<WSP::ListBallColorConfig> MakeDefaultPalette();

} // namespace Kelvo::Scenes
