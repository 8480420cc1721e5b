#pragma once
// One row of holes on the screw-sort board, with the plank behind it.
#include "core/_BaseBehaviour.h"

#include "engine/core/SpriteRenderer.h"

#include <vector>

namespace Kelvo::SSP {

class ScrewHole;
class ScrewSortPuzzle;

class ScrewBoard : public _BaseBehaviour {
public:
    std::vector<ScrewHole*> holes;
    int numberHole = 0;
    /// Distance between hole centres.
    float spawnWidth = 2;

    // ---- authored ----
    engine::Ref<engine::SceneObject> holeTemplate;
    /// The plank: rounded ends and a middle stretched to the row's width.
    engine::Ref<engine::SpriteRenderer> plankLeft, plankMiddle, plankRight;
    /// Plank beyond the outer holes' cells, on each side.
    float plankMargin = 0.4f;

    float BoardWidth() const { return spawnWidth * static_cast<float>(numberHole); }
    /// Creates the row's holes, centred on the row, with these lengths; the
    /// holes report their taps to `board`.
    void SetListHole(const std::vector<int>& listHole, ScrewSortPuzzle* board = nullptr);
    /// Destroys the row's holes and empties the list.
    void ClearScrewHoles();

private:
    void FitPlank();
};

} // namespace Kelvo::SSP
