#pragma once
// The looks the shop sells for the tubes and balls. Every look draws into the
// same frames as the glass (BoardArtMetrics), keeps the ball's true colour at
// its centre and each colour's symbol, so only the picture changes.
#include <array>
#include <string>
#include <string_view>

namespace Kelvo::Art {

enum class BoardLook {
    Glass, ///< clear test tubes and glossy balls, the first look
    Flask, ///< graduated lab cylinders on a foot, potion orbs
    Crate, ///< open wooden crates, glass marbles with a swirl
    Neon,  ///< glowing outlines on dark glass, flat lit discs
};

inline constexpr std::array<BoardLook, 4> ALL_BOARD_LOOKS{BoardLook::Glass, BoardLook::Flask, BoardLook::Crate,
                                                          BoardLook::Neon};

/// The shop item name of a look ("glass", "flask", "crate", "neon").
std::string_view BoardLookName(BoardLook look);
/// The look an item name stands for; anything else is the glass.
BoardLook BoardLookByName(std::string_view name);

} // namespace Kelvo::Art
