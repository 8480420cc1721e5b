#pragma once
// One tube of a hand-authored level: its capacity, its colours (top first),
// its slot anchors and lift point, its look, and the editing operations of
// the level tools.
#include "core/_BaseBehaviour.h"
#include "engine/core/SpriteRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::WSP {

class CustomBall;
class CustomLevel;
class Tube;

class CustomTube : public _BaseBehaviour {
public:
    /// Capacity in balls.
    int size = 4;
    /// Colour ids, index 0 = the top ball.
    std::vector<int> listColorID;
    /// Holder of the slot anchors, listed bottom first, and usually of the lift point.
    engine::Ref<engine::SceneObject> sampleParent;
    engine::Ref<engine::SceneObject> ballAboveSample;
    engine::Ref<engine::SpriteRenderer> tubeRender;
    /// Tube bodies by capacity: entry size-1 is shown.
    std::vector<std::shared_ptr<engine::Sprite>> listTubeSprite;
    /// Holder of the ball markers, top ball first.
    engine::Ref<engine::SceneObject> ballParent;

    /// The authored level this tube belongs to (the nearest one above it), or null.
    CustomLevel* Level() const;
    /// The slot anchors highest first, as a board tube lists them: the reverse
    /// of their hierarchy order, the lift point left out.
    std::vector<engine::SceneObject*> GetAnchors() const;
    /// Markers under the ball holder in hierarchy order (top ball first).
    std::vector<CustomBall*> GetMarkers() const;

    /// Names the markers "Ball_{i}" and takes the colours from their sprites:
    /// the palette entry whose sprites hold a marker's sprite, -1 when none does.
    void ReadFromChilds();
    /// Rebuilds the markers from listColorID: marker i rests on anchor
    /// size + i - count and shows frame 0 of its colour.
    void WriteToChilds();
    /// No balls, no markers.
    void SetEmpty();
    /// Shows the body for the current capacity.
    void ApplySize();
    /// Makes this tube the level's bonus tube.
    void SetMinorAddTube();
    /// Shows or hides the anchor holder.
    void ToggleSample();
    /// Spreads the anchors evenly between the first and the last and puts the
    /// lift point two anchor spacings beyond the last.
    void AutoSetSamplePosition();

    /// An authored tube shaped like the board's tube template: its body look and
    /// sprites, its anchors (listed bottom first) and lift point, an empty ball
    /// holder; capacity = the template's anchor count.
    static CustomTube* Create(const std::string& name, engine::Transform* parent, const Tube& tubeTemplate);
};

} // namespace Kelvo::WSP
