#pragma once
// The solver's own compact copy of one tube. Balls are listed bottom first,
// the reverse of the level format, so the top ball is the cheap end.
#include <string>
#include <vector>

namespace Kelvo::WSP::Solver {

struct Tube {
    int index = 0;          ///< position of the tube on the board
    int size = 0;           ///< capacity in balls
    std::vector<int> balls; ///< colour ids, index 0 = bottom ball

    /// One character per ball, bottom first, 'a' for colour 0; empty for an empty tube.
    std::string GetInfoString() const;

    /// Both add even past capacity, after logging "add ball more than tube size".
    void AddBallAtTop(int ball);
    void AddBallAtBot(int ball);
    /// On an empty tube these log "remove ball on empty tube" and change nothing.
    void RemoveBallAtTop();
    void RemoveBallAtBot();

    /// 0 for an empty tube (so an empty tube reads as colour 0).
    int GetTopColor() const;
    int GetBotColor() const;
    /// Colour of the ball below the top one; -1 with fewer than two balls.
    int GetSecondColor() const;

    bool IsEmpty() const { return balls.empty(); }
    bool IsOnlyOne() const { return balls.size() == 1; }
    /// True when empty, else every ball has the bottom ball's colour.
    bool IsSameColor() const;
    /// Every ball is `color` (true when empty).
    bool IsSameColor(int color) const;
    bool IsContainColor(int color) const;
    /// Empty, or exactly `size` balls of one colour.
    bool IsSolve() const;
    /// True when empty; false when not full; otherwise true when fewer than
    /// `size` - 1 balls have the bottom colour.
    bool IsShuffle() const;
    bool IsOverHalfSize() const { return Count() > size / 2; }
    bool IsHaveSlot() const { return Count() < size; }
    int SlotRemain() const { return IsHaveSlot() ? size - Count() : 0; }
    /// At least two balls and the two top ones are equal.
    bool IsSameColorTop2() const;
    /// Length of the run of equal colours at the top, at the bottom (0 when empty).
    int CountTopBall() const;
    int CountBotBall() const;

    int Count() const { return static_cast<int>(balls.size()); }
};

} // namespace Kelvo::WSP::Solver
