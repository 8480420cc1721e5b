#pragma once
// The popup that offers the next bonus (screw-sort) level: play it now, or
// give it up and carry on with the normal levels.
#include "ui/ScreenUI.h"

namespace engine {
class Image;
}

namespace Kelvo {

class ScreenBossLevel : public ScreenUI {
public:
    /// Authored artwork; code never changes it.
    engine::Ref<engine::Image> iconLevel;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Button> btnClose;

    /// Hides both boards: the level behind the popup is not decided yet.
    void Show() override;
    void Start() override;

    /// Whether a button already answered this showing (later presses do nothing).
    bool IsAnswered() const { return m_IsAnswered; }

private:
    void OnPlay();
    /// Skipping and closing both give up this bonus level.
    void OnGiveUp(bool isClose);
    /// True for the first answer of a showing only.
    bool TakeAnswer();

    bool m_IsAnswered = false;
    bool m_Bound = false;
};

} // namespace Kelvo
