#pragma once
#include "engine/app/App.h"

#include <functional>
#include <string>

namespace kelvo::cli {

/// The cheat panel closed and open (the code prompt, the list, a search, an input
/// field, an open drop-down), over the in-game screen. Returns the failures.
int SaveCheatPanelPictures(engine::App& app, const std::function<void()>& showInGame,
                           const std::function<void(const std::string&)>& save);

} // namespace kelvo::cli
