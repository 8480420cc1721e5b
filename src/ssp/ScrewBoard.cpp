#include "ssp/ScrewBoard.h"

#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace Kelvo::SSP {

void ScrewBoard::SetListHole(const std::vector<int>& listHole, ScrewSortPuzzle* board) {
    numberHole = static_cast<int>(listHole.size());
    if (!holeTemplate) {
        if (numberHole > 0) engine::Log::Error("ScrewBoard: no hole template to build the row");
        FitPlank();
        return;
    }
    for (int i = 0; i < numberHole; ++i) {
        engine::SceneObject* obj = engine::SceneObject::Instantiate(*holeTemplate, &transform());
        obj->name = fmt::format("Hole-{}", i);
        obj->transform().localPosition = {spawnWidth / 2 + spawnWidth * i - spawnWidth * numberHole / 2.f, 0, 0};
        obj->SetActive(true);
        ScrewHole* hole = obj->GetComponent<ScrewHole>();
        if (!hole) {
            engine::Log::Error("ScrewBoard: the hole template has no ScrewHole");
            engine::SceneObject::Destroy(obj);
            continue;
        }
        hole->board = board;
        holes.push_back(hole);
    }
    for (size_t i = 0; i < holes.size(); ++i) holes[i]->SetLength(listHole[i]);
    FitPlank();
}

void ScrewBoard::ClearScrewHoles() {
    for (ScrewHole* hole : holes) DestroySceneObject(&hole->sceneObject());
    holes.clear();
    numberHole = 0;
    FitPlank();
}

void ScrewBoard::FitPlank() {
    float half = BoardWidth() / 2 + plankMargin;
    bool show = numberHole > 0;
    if (plankMiddle) {
        // A hair wider than the gap between the ends, so no seam shows where they meet.
        plankMiddle->size = {2 * half + 0.04f, plankMiddle->sprite ? plankMiddle->sprite->worldSize().y : 0.f};
        plankMiddle->sceneObject().SetActive(show);
    }
    if (plankLeft) {
        plankLeft->transform().localPosition = {-half, 0, 0};
        plankLeft->sceneObject().SetActive(show);
    }
    if (plankRight) {
        plankRight->transform().localPosition = {half, 0, 0};
        plankRight->sceneObject().SetActive(show);
    }
}

} // namespace Kelvo::SSP
