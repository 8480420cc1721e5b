#pragma once
// The three level modes. The player's current one is PlayerSecret::gameMode;
// empty means not yet decided for the next level.
#include <optional>
#include <string>
#include <string_view>

namespace Kelvo {

struct GameMode {
    static constexpr std::string_view NORMAL = "NORMAL";
    static constexpr std::string_view SPECIAL = "SPECIAL";
    static constexpr std::string_view BOSS = "BOSS";

    /// Null, empty or only blanks.
    static bool IsEmpty(const std::optional<std::string>& mode) {
        if (!mode) return true;
        return mode->find_first_not_of(" \t\r\n") == std::string::npos;
    }
    static bool Is(const std::optional<std::string>& mode, std::string_view name) { return mode && *mode == name; }
};

} // namespace Kelvo
