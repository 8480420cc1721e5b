/*
 * Assembles the board's objects in code: components are added to new scene objects and then wired
 * to each other through their fields. BuildScrewSortPuzzle ties the steps together, with one screw
 * and one hole template below an inactive holder and three rows that share the hole template.
 * ScrewSortPuzzle later copies the screw template and switches on the rows a level needs. The
 * tutorial hand is built apart, since the gameplay group holds it.
 */
#include "ssp/ScrewTemplates.h"

#include "ssp/Screw.h"
#include "ssp/ScrewBoard.h"
#include "ssp/ScrewHole.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ssp/SpriteByLength.h"

#include "art/ScrewArt.h"
#include "art/ScrewArtMetrics.h"

#include "engine/core/BoxCollider2D.h"
#include "engine/core/SpriteRenderer.h"

namespace Kelvo::SSP {
namespace M = Art::ScrewMetrics;

namespace {
// Back to front: plank, wells, the outline behind a screw, the screw, the hand.
constexpr int ORDER_PLANK = -5, ORDER_HOLE = -3, ORDER_OUTLINE = 1, ORDER_SCREW = 2, ORDER_HAND = 10;
} // namespace

// Pictures are pushed in order of length class, so that the vector index is the length
// SpriteByLength looks up.
ScrewBoardArt DefaultScrewBoardArt() {
    ScrewBoardArt art;
    for (int l = 0; l < M::LENGTHS; ++l) {
        art.screws.push_back(Art::ScrewArt::Screw(l));
        art.screwOutlines.push_back(Art::ScrewArt::ScrewOutline(l));
        art.holes.push_back(Art::ScrewArt::Hole(l));
    }
    art.plankLeft = Art::ScrewArt::PlankLeft();
    art.plankMiddle = Art::ScrewArt::PlankMiddle();
    art.plankRight = Art::ScrewArt::PlankRight();
    art.tutorialHand = Art::ScrewArt::TutorialHand();
    return art;
}

// The template stays inactive and SpawnLevel activates each copy. Its length is set to 0 last,
// after the pictures, outline sprites and offsets are in place.
engine::SceneObject* BuildScrewTemplate(engine::Transform* parent, const ScrewBoardArt& art) {
    auto* root = engine::SceneObject::Create("Screw", parent, false);
    Screw* screw = root->AddComponent<Screw>();
    auto* box = root->AddComponent<engine::BoxCollider2D>();
    box->size = {M::HEAD_WIDTH, 1};
    screw->boxCollider2D = box;

    screw->pictureTopMargin = M::RENDER_DROP;
    // The picture on the screw's own object, so a tap over a lifted screw finds
    // the screw (drawn on top) rather than the hole behind it.
    auto* renderer = root->AddComponent<engine::SpriteRenderer>();
    renderer->sortingOrder = ORDER_SCREW;
    auto* pictures = root->AddComponent<SpriteByLength>();
    pictures->listSprite = art.screws;
    pictures->spriteRenderer = renderer;
    screw->spriteByLength = pictures;

    // Drawn at order 1, in front of the wells at -3 and behind the screw at 2, so it shows where
    // it reaches past the screw's picture.
    auto* outline = engine::SceneObject::Create("Outline", &root->transform(), false);
    auto* outlineRenderer = outline->AddComponent<engine::SpriteRenderer>();
    outlineRenderer->sortingOrder = ORDER_OUTLINE;
    screw->outline = outlineRenderer;
    screw->listOutlineSprite = art.screwOutlines;
    screw->outlineGreen = std::make_shared<OutlineMaterial>(OutlineMaterial{"outline-green", engine::Color::FromHex("#5BEA6A")});
    screw->outlineYellow = std::make_shared<OutlineMaterial>(OutlineMaterial{"outline-yellow", engine::Color::FromHex("#FFD43B")});

    // One offset per length class, as many as the pictures DefaultScrewBoardArt makes.
    screw->offsetX.assign(M::LENGTHS, 0.f);
    screw->offsetY.assign(M::LENGTHS, M::REST_OFFSET_Y);
    screw->SetLength(0);
    return root;
}

engine::SceneObject* BuildHoleTemplate(engine::Transform* parent, const ScrewBoardArt& art) {
    auto* root = engine::SceneObject::Create("Hole", parent, false);
    ScrewHole* hole = root->AddComponent<ScrewHole>();
    auto* renderer = root->AddComponent<engine::SpriteRenderer>();
    renderer->sortingOrder = ORDER_HOLE;
    auto* pictures = root->AddComponent<SpriteByLength>();
    pictures->listSprite = art.holes;
    pictures->spriteRenderer = renderer;
    hole->spriteByLength = pictures;
    auto* box = root->AddComponent<engine::BoxCollider2D>();
    hole->boxCollider2D = box;
    // Taps count up to 0.15 beyond each side of the well, because SetLength centres the box across
    // it.
    hole->tapWidth = M::HOLE_WIDTH + 0.3f;
    hole->tapAbove = 2.5f;
    // Comes last: SetLength reads both tap sizes and the picture's height, and would fit the box
    // with depth 0 if listSprite were still empty.
    hole->SetLength(0);
    return root;
}

// Order 10 puts the hand in front of the board's pictures; ShowTutorialHand activates and places
// it.
engine::SceneObject* BuildTutorialHand(engine::Transform* parent, const ScrewBoardArt& art) {
    auto* hand = engine::SceneObject::Create("TutorialHand", parent, false);
    auto* r = hand->AddComponent<engine::SpriteRenderer>();
    r->sprite = art.tutorialHand;
    r->sortingOrder = ORDER_HAND;
    return hand;
}

namespace {
ScrewBoard* BuildRow(engine::Transform* parent, const char* name, float y, engine::SceneObject* holeTemplate,
                     const ScrewBoardArt& art) {
    auto* obj = engine::SceneObject::Create(name, parent, false);
    // Local to the parent, so moving the board carries its rows along.
    obj->transform().localPosition = {0, y, 0};
    ScrewBoard* row = obj->AddComponent<ScrewBoard>();
    row->holeTemplate = holeTemplate;
    row->plankMargin = M::PLANK_MARGIN;
    // The pieces get no width or position here, since the row's width follows from a level's hole
    // count and spacing.
    auto piece = [&](const char* pieceName, const std::shared_ptr<engine::Sprite>& sprite) {
        auto* o = engine::SceneObject::Create(pieceName, &obj->transform(), false);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = ORDER_PLANK;
        return r;
    };
    row->plankLeft = piece("PlankLeft", art.plankLeft);
    row->plankMiddle = piece("PlankMiddle", art.plankMiddle);
    row->plankRight = piece("PlankRight", art.plankRight);
    return row;
}
} // namespace

ScrewSortPuzzle* BuildScrewSortPuzzle(engine::Transform* parent, const ScrewBoardArt& art,
                                      std::shared_ptr<ListLevelConfigSSP> levels) {
    auto* boardObj = engine::SceneObject::Create("ScrewSortPuzzle", parent);
    auto* templates = engine::SceneObject::Create("Templates", &boardObj->transform(), false);
    auto* board = boardObj->AddComponent<ScrewSortPuzzle>();
    // A null list is allowed; SpawnLevel then creates a default one.
    board->listLevelConfig = std::move(levels);
    board->screwTemplate = BuildScrewTemplate(&templates->transform(), art);
    engine::SceneObject* holeTemplate = BuildHoleTemplate(&templates->transform(), art);
    // The centre row is used alone and the other two as a pair, so just the heights 7 and -6 must
    // leave room for each other.
    board->screwBoardCenter = BuildRow(&boardObj->transform(), "ScrewBoardCenter", RowLayout::CENTER_Y, holeTemplate, art);
    board->screwBoardTop = BuildRow(&boardObj->transform(), "ScrewBoardTop", RowLayout::TOP_Y, holeTemplate, art);
    board->screwBoardBottom = BuildRow(&boardObj->transform(), "ScrewBoardBottom", RowLayout::BOTTOM_Y, holeTemplate, art);
    return board;
}

} // namespace Kelvo::SSP
