#pragma once
// The looks of the popups between levels and of the settings beyond their
// first showing, for `kelvo gallery`.
#include <functional>
#include <string>

namespace engine {
class App;
}
namespace Kelvo {
class UIGroup;
}

namespace kelvo::cli {

/// Saves each look through `save`; returns how many could not be made.
int SavePopupStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                    const std::function<void(const std::string&)>& save);

} // namespace kelvo::cli
