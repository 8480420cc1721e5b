#pragma once
// The shop's looks for `kelvo gallery`.
#include <functional>
#include <string>

namespace engine {
class App;
}
namespace Kelvo {
class UIGroup;
}

namespace kelvo::cli {

/// Saves the shop with locked, owned, selected and ad-locked cards, its second
/// page and the gold button counting down. Returns the number of failures.
int SaveShopStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                   const std::function<void(const std::string&)>& save);
/// Saves the board in every look of the shop and every companion, awake and asleep, on
/// the in-game screen; puts the player's own back after. Returns the number of failures.
int SaveLookStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                   const std::function<void(const std::string&)>& save);

} // namespace kelvo::cli
