#pragma once
// Stands in for the win screen's own content until the result screens are
// built: a Continue button that pays the win's gold through the flying coins
// and then asks for the next game. Once per showing of the screen.
#include "core/_BaseBehaviour.h"

#include "ui/Screens.h"

#include "engine/ui/Button.h"

namespace Kelvo::Scenes {

class WinScreenStandIn : public _BaseBehaviour {
public:
    engine::Ref<engine::Button> btnContinue;
    engine::Ref<engine::Button> btnClose;
    /// Seconds between the first coin's landing and the next game.
    float nextGameDelay = 0.3f;

    /// Adds the button to the win screen's popup body and binds both buttons.
    static WinScreenStandIn* Build(ScreenLevelWin& screen);

    void Start() override;
    /// The Continue press: pays and moves on, once per showing.
    void OnContinue();
    bool hasContinued() const { return m_Continued; }

private:
    bool m_Continued = false;
    bool m_Bound = false;
};

} // namespace Kelvo::Scenes
