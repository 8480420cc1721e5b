#pragma once
// The entries of the cheat panel and the states it is drawn in.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kelvo {

enum class CheatCodeType { Button = 0, ButtonWithInputText = 1, ButtonWithDropdown = 2 };
enum class ShowCheatCodeState { Hide = 0, ShowPasswordInput = 1, ShowCheatCode = 2 };
/// Flags: which screen corners count for the opening gesture.
enum PositionActivate : int { TopLeft = 1, TopRight = 2, BotLeft = 4, BotRight = 8 };
enum class CheatCodeExceptionType { Exception = 0, OutOfRange = 1, Null = 2 };

struct InputParam {
    std::string label;
    std::string value; ///< the text the field edits
};

struct DropdownParam {
    int value = 0; ///< the selected index
    std::vector<std::string> options;
    bool isOpen = false;
    /// The option at value; empty when value is out of range.
    std::string selected() const {
        return value >= 0 && value < static_cast<int>(options.size()) ? options[value] : std::string();
    }
};

struct CheatCodeParam {
    /// Identity of the entry for its whole life: labels change as actions show state.
    std::uint64_t id = 0;
    CheatCodeType type = CheatCodeType::Button;
    std::function<void(CheatCodeParam&)> action;
    std::string buttonText;
    std::vector<InputParam> inputParams;
    std::optional<DropdownParam> dropdownParam;
    std::vector<std::any> extraParameters; ///< for callers of their own; the game sets none
};

} // namespace Kelvo
