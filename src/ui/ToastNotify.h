#pragma once
// The notice that rises, fades in and grows a little, then goes after 1.2 s.
// A second notice while one is on screen is dropped.
#include "ui/BaseToast.h"

#include <string>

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

    ToastNotify& SetContent(const std::string& text);
    void ShowAdsNotReady();
    void Show() override;
    void Hide() override;
    std::string TweenIdText() const;

    void OnDestroy() override;
};

} // namespace Kelvo
