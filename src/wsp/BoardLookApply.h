#pragma once
// Puts a board look on the ball-sort board as it stands: the tube template and
// every tube, the palettes' ball pictures and every ball, so a look chosen in
// the shop is seen at once and by every later level.
#include "art/BoardLook.h"
#include "wsp/BoardTemplates.h"

namespace Kelvo::WSP {

class ListBallColorConfig;
class WaterSortPuzzle;

/// The tube pictures of a look, by capacity, for a board's template.
BoardArt TubeArtFor(Art::BoardLook look, BoardArt markers = {});
/// Repaints every colour of the palette (and its hidden ball) in the look; nothing
/// when it already wears it. The old pictures are let go.
void PaintPalette(ListBallColorConfig& palette, Art::BoardLook look);
/// The look on the board's template, tubes, palettes and balls.
void ApplyBoardLook(WaterSortPuzzle& board, Art::BoardLook look);

} // namespace Kelvo::WSP
