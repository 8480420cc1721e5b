#pragma once
// The undo list of one level: which ball moved, from where to where, how many.
#include <vector>

namespace Kelvo::WSP {

class Ball;
class Tube;

struct MoveData {
    Ball* ball = nullptr;
    Tube* tubeFrom = nullptr;
    Tube* tubeTo = nullptr;
    int number = 0;
};

class MoveHistory {
public:
    std::vector<MoveData> listMove;

    void AddMove(Ball* ball, Tube* tubeFrom, Tube* tubeTo, int number) { listMove.push_back({ball, tubeFrom, tubeTo, number}); }
    bool IsCanUndoLastMove() const { return !listMove.empty(); }
    /// Pops the last move; tubeFrom/tubeTo come back in the direction of the undo.
    bool UndoLastMove(Ball*& ball, Tube*& tubeFrom, Tube*& tubeTo, int& number) {
        if (listMove.empty()) {
            ball = nullptr;
            tubeFrom = tubeTo = nullptr;
            number = 0;
            return false;
        }
        MoveData m = listMove.back();
        listMove.pop_back();
        ball = m.ball;
        tubeFrom = m.tubeTo;
        tubeTo = m.tubeFrom;
        number = m.number;
        return true;
    }
    void Clear() { listMove.clear(); }
};

} // namespace Kelvo::WSP
