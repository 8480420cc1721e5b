#pragma once
// The next move to suggest from a position as the player sees it. A hidden
// ball may be any colour it could still be, so a move is only suggested when
// it keeps a win within reach whatever the hidden balls turn out to be: for
// every way of colouring them that fits the colour counts and under which the
// board can be won now (and is not won already: the game would be over), the
// board after the move can still be won. Among
// those moves the one with the fewest moves left in the worst case goes.
// Following the suggestion after every move therefore never loses a level the
// player could still win.
//
// The colourings are tried one by one, so a board with many hidden balls gets
// no suggestion ("unknown") rather than a guess.
#include "wsp/solver/Exact.h"

#include <cstddef>
#include <stop_token>

namespace Kelvo::WSP::Solver {

enum class HintOutcome {
    Move,    ///< `move` is safe for every colouring; `worst` moves win after it at most
    Won,     ///< nothing to suggest: the board is won
    NoWin,   ///< no colouring of the hidden balls can be won from here
    Unknown, ///< too many colourings, a budget ran out, or stopped
};

struct HintResult {
    HintOutcome outcome = HintOutcome::Unknown;
    Move move;
    /// Moves to a win after `move` (this one included), for the worst colouring.
    int worst = -1;
    /// Distinct colourings of the hidden balls tried (up to colours the player
    /// has not seen yet, which are alike to them).
    size_t colourings = 0;
};

struct HintLimits {
    /// Colourings looked at; more than this answers Unknown.
    size_t maxColourings = 64;
    /// For each exact solve; its seconds are the whole search's (0: none),
    /// past which the answer is Unknown.
    ExactBudget budget{4'000'000, size_t{96} << 20, 0};
};

/// `position` is the board; the colours of its hidden balls are read only as a
/// multiset (what is left of each colour), never where they lie, so two boards
/// that look the same get the same answer.
HintResult FindHint(const ExactPosition& position, MoveCount count, const HintLimits& limits = {},
                    std::stop_token stop = {});

} // namespace Kelvo::WSP::Solver
