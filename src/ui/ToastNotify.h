#pragma once
// The notice that rises, fades in and grows a little, then goes after 1.2 s.
// A second notice while one is on screen is dropped. It never settles over
// an area it is asked to keep clear of (the board while a level is played).
#include "ui/BaseToast.h"

#include "core/LocalizationWrapper.h"

#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine

namespace Kelvo {

class ToastNotify : public BaseToast {
public:
    static constexpr const char* TEXT_ADS_NOT_READY = "The Ads is not ready.\nPlease check the internet connection";
    static constexpr float DURATION = 1.2f;

    engine::Ref<engine::Text> TxtContent;
    /// Areas the notice must not cover while they are shown; it settles just
    /// below such an area (above it when there is no room below) instead.
    std::vector<engine::Ref<engine::RectTransform>> keepClearOf;

    /// Shows the English `text` through the string table, its placeholders filled from `args`.
    ToastNotify& SetContent(const std::string& text, const LocalizeArgs& args = {});
    void ShowAdsNotReady();
    void Show() override;
    void Hide() override;
    std::string TweenIdText() const;
    /// Where the notice's centre settles, in canvas units above its parent's
    /// centre line: world height 1, moved off every shown area it keeps clear of.
    float RestingRise() const;

    void OnDestroy() override;
};

} // namespace Kelvo
