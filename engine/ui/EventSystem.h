#pragma once
// The first stop of every pointer press: it finds the top-most widget under
// the pointer (canvases by sorting order, then reverse drawing order), skipping
// inactive objects, canvas groups that do not block, invisible groups and
// anything outside a scroll view's viewport. A button there takes the press
// (a disabled one takes it and does nothing); its click fires on release over
// it. A taken press never reaches the world boxes.
//
// Switched off (SetEnabled(false)) no widget hears presses and they go on to
// the world.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

namespace engine {

class SceneObject;

class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    /// A press at a screen pixel; true when a widget took it.
    bool Press(Vector2 screen);
    /// The object that would take a press there, or null (tests, debugging).
    SceneObject* Pick(Vector2 screen) const;
    /// The button holding the press, if any.
    Button* pressedButton() const { return m_Pressed.Get(); }
    void CancelPress();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<Button> m_Pressed;
};

} // namespace engine
