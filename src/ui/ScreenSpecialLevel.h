#pragma once
// The popup that offers the hand-made special level due now: play it, or
// skip it, which moves the special levels on by one.
#include "ui/ScreenUI.h"

namespace engine {
class Image;
}

namespace Kelvo {

namespace WSP {
struct SpecialLevelConfig;
}

class ScreenSpecialLevel : public ScreenUI {
public:
    /// Shows the level's own icon at its native size.
    engine::Ref<engine::Image> iconLevel;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Button> btnClose;
    /// The drawing shown in place of the icon when the level has none.
    engine::Ref<engine::SceneObject> iconFallback;
    /// The slot's level the popup offers, set by the game controller before it shows; may be null.
    const WSP::SpecialLevelConfig* specialLevel = nullptr;

    void Show() override;
    void Start() override;

    bool IsAnswered() const { return m_IsAnswered; }

private:
    void OnPlay();
    void OnGiveUp(bool isClose);
    bool TakeAnswer();
    void ShowIcon();

    bool m_IsAnswered = false;
    bool m_Bound = false;
};

} // namespace Kelvo
