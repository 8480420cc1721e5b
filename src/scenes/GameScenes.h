#pragma once
// The authored scenes of the game, built in code: the controller scene that
// lives for the whole run, and the five game scenes with the groups and the
// boards, alike in their rules and each in its own colours.
#include "wsp/BoardTemplates.h"
#include "wsp/ListBallColorConfig.h"

#include <memory>
#include <string>

namespace Kelvo::Scenes {

inline constexpr const char* CONTROLLER_SCENE = "Game";
/// The first of the five game scenes; the game controller picks one by the switches.
inline constexpr const char* GAME_SCENE = "Game-Skin-1";
inline constexpr int GAME_SKIN_COUNT = 5;
/// "Game-Skin-1" to "Game-Skin-5".
std::string GameSceneName(int skin);

/// The objects of game scene `skin` (1 to 5), built into the active scene: for
/// scenes of development tools that play beside them.
void BuildGameSceneObjects(int skin);

/// Registers every scene with the scene manager (idempotent).
void RegisterAll();

/// The procedural board art: tube bodies by capacity, markers, icon.
WSP::BoardArt MakeBoardArt();
/// The shipped ball palette with its looks drawn.
std::shared_ptr<WSP::ListBallColorConfig> MakeDefaultPalette();

} // namespace Kelvo::Scenes
