#pragma once
// The base of every full screen and popup under the UI group: logical shown
// state, stacking rank, focus, and the events the group and the screens'
// authors listen to. Showing and hiding go through the object's EffectUI
// components (an object without one switches instantly).
#include "core/ScreenBehaviour.h"

#include "engine/ui/UiEvent.h"

#include <vector>

namespace Kelvo {

class ScreenUI : public ScreenBehaviour {
public:
    using _BaseBehaviour::SetActive;

    // ---- authored
    bool isHideAllOtherScreen = false;
    std::vector<engine::Ref<ScreenUI>> listHideHaveEffect;
    std::vector<engine::Ref<ScreenUI>> listHideNoEffect;

    bool IsShow = false;
    int ShowOrder = 0;
    bool IsFocus = false;
    bool IsHide() const { return !IsShow; }

    engine::UiEvent<> onShow, onHide, onShowDone, onHideDone;
    /// The argument is true when focus changes as part of Show or Hide.
    engine::UiEvent<bool> onHaveFocus, onLostFocus;

    /// Instant: shown state, object and events (done, start, focus) in one go.
    void SetActive(bool isActive) override;
    /// As the base, and a button in listButtonHideOnClick first hides itself.
    void SetEvent(engine::Button* button, std::function<void()> action) override;
    /// Whether the game counts as paused while this screen shows (the in-game screen does not).
    virtual bool IS_PAUSE_GAME() const { return true; }
    /// Registers the screen under its run-time class and reads its shown state from its object.
    virtual void LocateScreen();
    virtual void Show();
    virtual void Hide();
    virtual void LostFocus();
    virtual void HaveFocus();

    void SetShowOrder(int n) { ShowOrder = n; }
    void ShowButtonHideOnClick();
    void TestShow() { Show(); }
    void TestHide() { Hide(); }

protected:
    /// For a screen over the whole play area: neither board shows through or takes taps.
    void HideBoards();

    std::vector<engine::Ref<engine::Button>> listButtonHideOnClick;
};

} // namespace Kelvo
