#pragma once
// A screen with a dimming backdrop and a body that pops in and out by scale.
#include "ui/ScreenUI.h"

#include <string>

namespace Kelvo {

class BasePopup : public ScreenUI {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::SceneObject> blackPanel;
    engine::Ref<engine::SceneObject> mainPanel;
    bool isHaveAnim = true;
    bool isShowBlackPanel = true;

    /// Re-opens even when shown (the body pops in again); fires onShowDone after the pop.
    void Show() override;
    void Hide() override;
    /// "Anim" + the object's instance id.
    std::string TweenIdText() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void OnHideClick() { Hide(); }

private:
    void BindClose();
    static constexpr float TWEEN_TIME = 0.3f;
};

} // namespace Kelvo
