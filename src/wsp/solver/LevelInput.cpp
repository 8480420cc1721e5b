/*
 * Checks a level and turns it into the solver's tubes. The check returns the first problem it
 * meets as text, going from the tube counts to each tube and then the colour totals. The
 * conversion does not run the check: it enlarges a tube rather than drop balls.
 */
#include "wsp/solver/LevelInput.h"

#include <algorithm>
#include <map>

namespace Kelvo::WSP::Solver {

std::string FindPositionProblem(const LevelInput& level) {
    const int capacity = level.defaultTubeSize;
    if (level.numberTube < 1) return "numberTube is " + std::to_string(level.numberTube) + "; a level has at least 1 tube";
    if (level.numberTube > MAX_INPUT_TUBES)
        return "numberTube is " + std::to_string(level.numberTube) + "; at most " + std::to_string(MAX_INPUT_TUBES) +
               " tubes are solved";
    if (static_cast<int>(level.tubes.size()) > level.numberTube)
        return "it lists " + std::to_string(level.tubes.size()) + " tubes but numberTube is only " +
               std::to_string(level.numberTube);
    // Ordered by colour id, so the lowest faulty colour is the one reported.
    std::map<int, int> perColour;
    for (size_t i = 0; i < level.tubes.size(); ++i) {
        const TubeInput& t = level.tubes[i];
        const std::string tube = "tube " + std::to_string(i);
        if (t.tubeSize < 0 || t.tubeSize > capacity)
            return tube + " has tubeSize " + std::to_string(t.tubeSize) + "; a tube holds 1 to " +
                   std::to_string(capacity) + " balls (0 for " + std::to_string(capacity) + ")";
        const int room = t.tubeSize != 0 ? t.tubeSize : capacity;
        if (static_cast<int>(t.liquids.size()) > room)
            return tube + " holds " + std::to_string(t.liquids.size()) + " balls but has room for " +
                   std::to_string(room);
        for (int c : t.liquids) {
            if (c < 0) return tube + " has colour id " + std::to_string(c) + "; colour ids start at 0";
            ++perColour[c];
        }
    }
    if (perColour.empty()) return "it has no balls";
    // With capacity 4, a colour with 8 balls is refused too, although it could fill two tubes.
    for (const auto& [colour, count] : perColour)
        if (count != capacity)
            return "colour " + std::to_string(colour) + " has " + std::to_string(count) +
                   " balls; every colour must fill exactly one tube of " + std::to_string(capacity);
    return {};
}

std::vector<Tube> BuildTubes(const LevelInput& level) {
    // A numberTube below the listed count, even a negative one, cuts off no tubes.
    const int length = std::max(level.numberTube, static_cast<int>(level.tubes.size()));
    int largest = 0;
    for (const TubeInput& t : level.tubes)
        largest = std::max({largest, t.tubeSize, static_cast<int>(t.liquids.size())});
    // Without a default, a tube of size 3 and another holding 5 balls make this 5.
    const int fallback = level.defaultTubeSize > 0 ? level.defaultTubeSize : largest;

    std::vector<Tube> tubes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        Tube& tube = tubes[static_cast<size_t>(i)];
        tube.index = i;
        tube.size = fallback;
        if (i >= static_cast<int>(level.tubes.size())) continue;
        const TubeInput& data = level.tubes[static_cast<size_t>(i)];
        const int declared = data.tubeSize > 0 ? data.tubeSize : fallback;
        // A declared size of 3 with 4 balls becomes 4, so the search starts with no negative free
        // room.
        tube.size = std::max(declared, static_cast<int>(data.liquids.size()));
        // The input lists the top ball first, but the solver encodes a tube from the bottom up,
        // hence the reversal.
        tube.balls.assign(data.liquids.rbegin(), data.liquids.rend());
    }
    return tubes;
}

} // namespace Kelvo::WSP::Solver
