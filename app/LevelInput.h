#pragma once
// The level a user hands `kelvo solve --input`: one JSON object in the shape
// `levels wsp` prints, with an optional "blind" member.
#include "wsp/solver/LevelInput.h"

#include <optional>
#include <string>

namespace kelvo::cli {

/// A position to solve and whether it is dealt blind (all but the top balls hidden).
struct Position {
    Kelvo::WSP::Solver::LevelInput level;
    bool blind = false;
};

/// The position in `text`, or nothing with `error` set to one line that names
/// `shown` (the file as the user knows it): not JSON, not an object, members of
/// the wrong type, or a position the board could not play and win.
std::optional<Position> ParseLevelInput(const std::string& text, const std::string& shown, std::string& error);

} // namespace kelvo::cli
