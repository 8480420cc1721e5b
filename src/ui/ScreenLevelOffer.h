#pragma once
// What the popups that offer a level share: play it now, or skip or close to
// give it up, answered once per showing.
#include "ui/ScreenUI.h"

namespace engine {
class Image;
}

namespace Kelvo {

class ScreenLevelOffer : public ScreenUI {
public:
    engine::Ref<engine::Image> iconLevel;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Button> btnClose;

    /// Hides both boards: the level behind the popup is not decided yet.
    void Show() override;
    void Start() override;

    /// Whether a button already answered this showing (later presses do nothing).
    bool IsAnswered() const { return m_IsAnswered; }

protected:
    // Called for the first answer of a showing only; skipping and closing
    // both give up the level offered.
    virtual void Play() = 0;
    virtual void GiveUp(bool isClose) = 0;

private:
    void OnPlay();
    void OnGiveUp(bool isClose);
    bool TakeAnswer();

    bool m_IsAnswered = false;
    bool m_Bound = false;
};

} // namespace Kelvo
