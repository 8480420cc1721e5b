#pragma once
// The proven-optimal solver: the fewest taps (or single-ball moves) that win a
// position, one plan that does it, or a proof that nothing does. It never
// guesses: when its budget runs out or it is stopped, the answer is "unknown".
//
// It works on a plain position, so the level as dealt, the board as it stands
// and any colouring of its hidden balls a caller wants to try all go in the
// same way. Every colour id given is taken as the ball's true colour; the move
// rule is the strict one (a ball drops only onto its own colour or into an
// empty tube).
#include "wsp/solver/LevelInput.h"
#include "wsp/solver/Move.h"

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <vector>

namespace Kelvo::WSP::Solver {

/// What one move is: a tap carries the whole visible run of the top colour
/// that fits (multiple-move on), or one ball moves at a time (off).
enum class MoveCount { Taps, Balls };

struct ExactTube {
    /// Capacity in balls.
    int capacity = 0;
    /// Colour ids, index 0 = the top ball (as in the level format).
    std::vector<int> liquids;
    /// How many balls at the bottom are hidden. A tap never carries a hidden
    /// ball, and a hidden ball shows once it is on top.
    int hidden = 0;
};

struct ExactPosition {
    std::vector<ExactTube> tubes; ///< in board order; moves name these positions
    /// The capacity a tube needs to count as complete (the template's); a tube
    /// of another capacity must end empty. 0: the largest capacity present.
    int completeSize = 0;
};

struct ExactBudget {
    /// Positions the search may store.
    size_t maxStates = 40'000'000;
    /// Bytes the search's tables may take.
    size_t maxBytes = size_t{256} << 20;
    /// Wall-clock seconds; 0 or less means none.
    double maxSeconds = 0;
};

enum class ExactOutcome {
    Solved,  ///< `count` is the proven minimum and `moves` one plan of that length
    NoWin,   ///< proven: no sequence of moves wins
    Unknown, ///< the budget ran out or the search was stopped first
};

enum class ExactStop { None, StateLimit, MemoryLimit, TimeLimit, Cancelled };

struct ExactResult {
    ExactOutcome outcome = ExactOutcome::Unknown;
    ExactStop stop = ExactStop::None;
    int count = -1;                ///< taps or balls; -1 unless solved
    std::vector<Move> moves;       ///< one per tap or per ball, as counted
    std::vector<int> ballCounts;   ///< per move, the balls it carries
    size_t states = 0;             ///< distinct positions stored
    size_t expanded = 0;           ///< positions whose moves were tried
    size_t bytes = 0;              ///< peak size of the search's tables
    double seconds = 0.0;
};

/// Solves `position` exactly. Checks `stop` and the clock every few thousand
/// positions, and answers Unknown (stop Cancelled) once a stop is requested. A position with a
/// colour whose ball count is not the complete size, or with more colours than
/// tubes that can complete, is a proven NoWin without a search.
ExactResult SolveExact(const ExactPosition& position, MoveCount count, const ExactBudget& budget = {},
                       std::stop_token stop = {});

/// The level as dealt: tubes sized as BuildTubes sizes them, complete size the
/// level's default capacity. With `blind`, every ball but the top one of each
/// tube starts hidden (they count as their true colour).
ExactPosition PositionOfLevel(const LevelInput& level, bool blind = false);

/// Applies one move by the rules of `count` (a tap carries the run that fits);
/// false, and nothing changed, when it is not a legal move. Used to replay a plan.
bool ApplyMove(ExactPosition& position, const Move& move, MoveCount count, int* carried = nullptr);

/// Every tube empty or complete.
bool IsWon(const ExactPosition& position);

} // namespace Kelvo::WSP::Solver
