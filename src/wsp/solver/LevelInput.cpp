#include "wsp/solver/LevelInput.h"

#include <algorithm>

namespace Kelvo::WSP::Solver {

std::vector<Tube> BuildTubes(const LevelInput& level) {
    const int length = std::max(level.numberTube, static_cast<int>(level.tubes.size()));
    int largest = 0;
    for (const TubeInput& t : level.tubes)
        largest = std::max({largest, t.tubeSize, static_cast<int>(t.liquids.size())});
    const int fallback = level.defaultTubeSize > 0 ? level.defaultTubeSize : largest;

    std::vector<Tube> tubes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        Tube& tube = tubes[static_cast<size_t>(i)];
        tube.index = i;
        tube.size = fallback;
        if (i >= static_cast<int>(level.tubes.size())) continue;
        const TubeInput& data = level.tubes[static_cast<size_t>(i)];
        const int declared = data.tubeSize > 0 ? data.tubeSize : fallback;
        tube.size = std::max(declared, static_cast<int>(data.liquids.size()));
        tube.balls.assign(data.liquids.rbegin(), data.liquids.rend());
    }
    return tubes;
}

} // namespace Kelvo::WSP::Solver
