#pragma once
// Decorative components: a frame-by-frame sprite animation, a constant spin,
// and an authoring tool that spaces objects evenly on a line.
#include "engine/core/Behaviour.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

namespace Kelvo {

/// Cycles the sprite renderer and the UI image on its own object (whichever it has)
/// through `listFrames`, `fps` frames a second of game time.
class LoopFrames : public engine::Behaviour {
public:
    int fps = 60;
    std::vector<std::shared_ptr<engine::Sprite>> listFrames;

    void Start() override;
    void Update() override;
    int count() const { return m_Count; }

private:
    int m_Count = 0;
    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Ref<engine::Image> m_Image;
    double m_LastTime = 0;
    bool m_SaidBadFps = false;
};

/// Turns its object at a constant rate. The board's objects turn about z only, so the
/// x and y parts of the rate are ignored, and turning about the object's own axis and
/// the world's is the same.
class AutoRotate : public engine::Behaviour {
public:
    enum class spaceEnum { Local = 0, World = 1 };
    engine::Vector3 rotateVector{0, 0, 0}; ///< degrees per second about x, y, z
    spaceEnum rotateSpace = spaceEnum::Local;

    void Update() override;
};

/// Places objects evenly between the first and the last (run by hand while authoring).
class GroupPosition : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> transforms;

    /// `transforms` becomes this object's direct children, in order.
    void AddGroupChilds();
    /// The i-th of n entries goes to first + (last - first) * i / (n - 1); fewer than two: nothing.
    void SetEqualDistance();
};

} // namespace Kelvo
