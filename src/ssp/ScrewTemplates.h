#pragma once
// The authored parts of the screw-sort board, built in code: the screw and
// hole templates, the three rows with their planks, the tutorial hand, and the
// whole board object as the game scene holds it.
#include "ssp/ListLevelConfigSSP.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <vector>

namespace Kelvo::SSP {

class ScrewSortPuzzle;

struct ScrewBoardArt {
    /// Index = length class 0..4.
    std::vector<std::shared_ptr<engine::Sprite>> screws, screwOutlines, holes;
    std::shared_ptr<engine::Sprite> plankLeft, plankMiddle, plankRight;
    std::shared_ptr<engine::Sprite> tutorialHand;
};

/// Where the rows stand: the surface line of each row, in the board's space.
namespace RowLayout {
inline constexpr float CENTER_Y = 2.f;
inline constexpr float TOP_Y = 7.f;
inline constexpr float BOTTOM_Y = -6.f;
} // namespace RowLayout

/// The procedural pictures of the game (src/art).
ScrewBoardArt DefaultScrewBoardArt();

engine::SceneObject* BuildScrewTemplate(engine::Transform* parent, const ScrewBoardArt& art);
engine::SceneObject* BuildHoleTemplate(engine::Transform* parent, const ScrewBoardArt& art);
/// An inactive pointing hand for the gameplay group.
engine::SceneObject* BuildTutorialHand(engine::Transform* parent, const ScrewBoardArt& art);
/// The board object "ScrewSortPuzzle" (a root of the active scene when parent
/// is null) with its templates and its three rows (inactive until a spawn).
ScrewSortPuzzle* BuildScrewSortPuzzle(engine::Transform* parent, const ScrewBoardArt& art,
                                      std::shared_ptr<ListLevelConfigSSP> levels);

} // namespace Kelvo::SSP
