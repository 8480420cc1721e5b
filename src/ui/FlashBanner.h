#pragma once
// A banner that flashes twice over the board when a level of a special kind starts.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class Text;
class CanvasGroup;
} // namespace engine

namespace Kelvo {

class FlashBanner : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;

    void SetText(const std::string& value);
    /// On, fade in, hold, out, in, hold, out, off; a flash still running is played to its end first.
    void ShowWithEffect();
    /// Off at once, without the rest of a flash.
    void Hide();
    /// Seconds one flash lasts.
    static constexpr float DURATION = 0.3f + 0.3f + 0.15f + 0.3f + 0.3f + 0.3f;

    void OnDestroy() override;

private:
    engine::CanvasGroup& Group();
};

} // namespace Kelvo
