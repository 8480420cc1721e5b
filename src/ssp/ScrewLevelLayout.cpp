/*
 * Deals a level's screws and holes from its configuration and number, without touching a scene.
 * Make fills and shuffles both length lists, splits the holes over one or two rows, then gives
 * each screw a free hole through PickHole. Adding or reordering a shuffle changes the levels that
 * come out, because they all draw from one generator seeded with the level.
 */
#include "ssp/ScrewLevelLayout.h"

#include "wsp/gen/RandomPro.h"

#include <algorithm>

namespace Kelvo::SSP {

std::vector<int> ScrewLevelLayout::HoleLengths() const {
    std::vector<int> all = top;
    all.insert(all.end(), bottom.begin(), bottom.end());
    return all;
}

float ScrewLevelLayout::SpacingFor(int holes) { return static_cast<float>(std::clamp(4 - (holes - 3), 2, 4)); }

int ScrewLevelLayout::PickHole(const std::vector<int>& holeLengths, const std::vector<int>& freeHoles,
                               int screwLength) {
    for (int h : freeHoles)
        if (holeLengths[h] != screwLength) return h;
    return freeHoles.empty() ? -1 : freeHoles.front();
}

ScrewLevelLayout ScrewLevelLayout::Make(const ListLevelConfigSSP& configs, int level) {
    ScrewLevelLayout out;
    out.level = level;
    out.config = configs.GetLevelConfig(level);
    out.numberRow = out.config.numberRow;

    LevelData& data = out.levelData;
    // Runs to numberScrew inclusive, so there is one hole more than screws: 4 screws give five
    // holes of lengths 0 to 4.
    for (int i = 0; i <= out.config.numberScrew; ++i) {
        data.listScrew.push_back(i % 5);
        data.listHole.push_back(i % 5);
    }
    // One random source for every shuffle of the level, in this order.
    RandomPro random(level);
    random.Shuffle(data.listScrew);
    // Dropped after the shuffle, so which length goes without a screw depends on the level.
    data.listScrew.back() = -1;

    if (out.numberRow == 1) {
        random.Shuffle(data.listHole);
        out.top = data.listHole;
        out.spacing = SpacingFor(static_cast<int>(out.top.size()));
        out.levelWidth = out.spacing * static_cast<float>(out.top.size());
    } else {
        std::vector<int> shortHoles, longHoles;
        for (int h : data.listHole) (h < 2 ? shortHoles : longHoles).push_back(h);
        random.Shuffle(longHoles);
        // Long holes fill the short row up to half: of ten holes four have length 0 or 1, so d is
        // 5 - 4 = 1 and one long hole moves over, for five and five at spacing 2.
        int d = static_cast<int>(data.listHole.size()) / 2 - static_cast<int>(shortHoles.size());
        if (d > 0) {
            d = std::min(d, static_cast<int>(longHoles.size()));
            shortHoles.insert(shortHoles.end(), longHoles.begin(), longHoles.begin() + d);
            longHoles.erase(longHoles.begin(), longHoles.begin() + d);
            random.Shuffle(shortHoles);
        }
        int widest = static_cast<int>(std::max(shortHoles.size(), longHoles.size()));
        out.spacing = SpacingFor(widest);
        out.top = std::move(shortHoles);
        out.bottom = std::move(longHoles);
        out.levelWidth = out.spacing * static_cast<float>(widest);
    }

    const std::vector<int> holes = out.HoleLengths();
    std::vector<int> freeHoles;
    for (int i = 0; i < static_cast<int>(holes.size()); ++i) freeHoles.push_back(i);
    for (int length : data.listScrew) {
        if (length == -1) continue;
        // The last screws may find just holes of their own length and start out fitting.
        int h = PickHole(holes, freeHoles, length);
        if (h < 0) break;
        out.screwLength.push_back(length);
        out.screwHole.push_back(h);
        freeHoles.erase(std::find(freeHoles.begin(), freeHoles.end(), h));
    }
    out.emptyHole = freeHoles.empty() ? -1 : freeHoles.front();
    return out;
}

} // namespace Kelvo::SSP
