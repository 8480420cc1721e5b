#pragma once
// The undo list of one level: which ball moved, from where to where, how many.
// Records hold handles, so a record that outlives its level reads as empty.
#include "engine/core/Object.h"

#include <optional>
#include <vector>

namespace Kelvo::WSP {

class Ball;
class Tube;

struct MoveData {
    engine::Ref<Ball> ball;
    engine::Ref<Tube> tubeFrom;
    engine::Ref<Tube> tubeTo;
    int number = 0;
};

class MoveHistory {
public:
    std::vector<MoveData> listMove;

    void AddMove(Ball& ball, Tube& tubeFrom, Tube& tubeTo, int number);
    bool IsCanUndoLastMove() const { return !listMove.empty(); }
    /// Pops the last move, turned round for the undo: tubeFrom is where the
    /// balls are now, tubeTo where they go back to. Nothing when empty.
    std::optional<MoveData> UndoLastMove() {
        if (listMove.empty()) return std::nullopt;
        MoveData m = listMove.back();
        listMove.pop_back();
        std::swap(m.tubeFrom, m.tubeTo);
        return m;
    }
    void Clear() { listMove.clear(); }
};

} // namespace Kelvo::WSP
