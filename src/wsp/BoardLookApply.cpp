#include "wsp/BoardLookApply.h"

#include "art/BallArt.h"
#include "art/TubeArt.h"
#include "wsp/Ball.h"
#include "wsp/BallRender.h"
#include "wsp/ListBallColorConfig.h"
#include "wsp/Tube.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/SceneObject.h"

namespace Kelvo::WSP {
namespace {
std::shared_ptr<engine::Sprite> BottomAligned(const std::shared_ptr<engine::Sprite>& s) {
    auto copy = std::make_shared<engine::Sprite>(*s);
    copy->pivot = {0.5f, 0.f};
    return copy;
}
} // namespace

BoardArt TubeArtFor(Art::BoardLook look, BoardArt markers) {
    markers.tubeSprites.clear();
    markers.tubeFrontSprites.clear();
    for (int c = 1; c <= TemplateMetrics::SLOTS; ++c) {
        markers.tubeSprites.push_back(Art::TubeArt::TubeBody(c, look));
        markers.tubeFrontSprites.push_back(Art::TubeArt::TubeFront(c, look));
    }
    markers.tubeBottom = Art::TubeArt::TubeBottom(look);
    return markers;
}

void PaintPalette(ListBallColorConfig& palette, Art::BoardLook look) {
    if (palette.look == look) return;
    palette.look = look;
    for (int id = 0; id < palette.Count(); ++id)
        palette.ballColors[id].sprites = Art::BallArt::SpinFrames(palette.ballColors[id].color, id, look);
    palette.blind = Art::BallArt::Hidden(look);
    palette.materialBlind.sprite = palette.blind;
}

void ApplyBoardLook(WaterSortPuzzle& board, Art::BoardLook look) {
    if (board.listColorReskinV3) PaintPalette(*board.listColorReskinV3, look);
    if (board.listColor && board.listColor != board.listColorReskinV3) PaintPalette(*board.listColor, look);

    const BoardArt art = TubeArtFor(look);
    std::vector<std::shared_ptr<engine::Sprite>> bodies, fronts;
    for (const auto& s : art.tubeSprites) bodies.push_back(BottomAligned(s));
    for (const auto& s : art.tubeFrontSprites) fronts.push_back(BottomAligned(s));
    // The template (under the board, inactive) and every tube of the level alike.
    for (Tube* tube : board.sceneObject().GetComponentsInChildren<Tube>(true)) {
        if (!tube->listTubeSprite.empty()) tube->listTubeSprite = bodies;
        if (!tube->listTubeFrontSprite.empty()) tube->listTubeFrontSprite = fronts;
        if (tube->tubeBottomRender) tube->tubeBottomRender->sprite = art.tubeBottom;
        if (tube->tubeRender && !tube->listTubeSprite.empty()) {
            const int size = std::clamp(tube->size, 1, static_cast<int>(tube->listTubeSprite.size()));
            tube->tubeRender->sprite = tube->listTubeSprite[size - 1];
            if (tube->tubeFrontRender && size <= static_cast<int>(tube->listTubeFrontSprite.size()))
                tube->tubeFrontRender->sprite = tube->listTubeFrontSprite[size - 1];
        }
    }
    const ListBallColorConfig* palette = board.listColor ? board.listColor.get() : board.listColorReskinV3.get();
    if (!palette) return;
    for (Ball* ball : board.sceneObject().GetComponentsInChildren<Ball>(true)) {
        BallRender2D* r = ball->render2D();
        if (!r) continue;
        r->listAnimSprite = palette->GetSprites(ball->colorID);
        r->spriteBlindMode = palette->blind;
        if (ball->isShowBlind) r->SetBlindMode();
        // A spinning ball takes its next frame from the new pictures by itself.
        else if (!r->isAnimSpin) r->ShowNormal();
    }
}

} // namespace Kelvo::WSP
