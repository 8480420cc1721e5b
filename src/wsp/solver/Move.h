#pragma once
#include <vector>

namespace Kelvo::WSP::Solver {

/// One move between two tubes, named by their board positions.
struct Move {
    int fromTube = 0;
    int toTube = 0;
    friend bool operator==(const Move&, const Move&) = default;
};

/// Drops every move equal to the one just before it: the search moves one ball
/// at a time, a tap on the board carries a run of equal balls. When `ballCounts`
/// is given it receives, per kept move, how many single-ball moves it stands for.
std::vector<Move> CollapseRepeatedMoves(const std::vector<Move>& moves, std::vector<int>* ballCounts = nullptr);

} // namespace Kelvo::WSP::Solver
