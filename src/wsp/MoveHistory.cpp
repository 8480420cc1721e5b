#include "wsp/MoveHistory.h"

#include "wsp/Ball.h"
#include "wsp/Tube.h"

namespace Kelvo::WSP {

void MoveHistory::AddMove(Ball& ball, Tube& tubeFrom, Tube& tubeTo, int number) {
    listMove.push_back({&ball, &tubeFrom, &tubeTo, number});
}

} // namespace Kelvo::WSP
