#pragma once
// What a player sees of the ad network: a shown interstitial or rewarded ad as
// a full-screen overlay over the game ("Ad" label, countdown, close button),
// and the banner as a strip along the screen's edge. The host object lives
// across scene loads and steps the network every frame on the game's real time.
#include "sdk/MaxSdk.h"

#include "engine/core/Behaviour.h"

#include <memory>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace Kelvo::Sdk {

class AdOverlayHost : public engine::Behaviour {
public:
    static constexpr int OVERLAY_SORTING_ORDER = 1000;
    static constexpr int BANNER_SORTING_ORDER = 900;

    /// The host for this network, made (kept across loads) when there is none.
    static void Ensure(const std::shared_ptr<MaxSdk::State>& state);
    /// The overlay's close button while an ad is on screen, else null (tests).
    static engine::Button* CloseButton();
    /// The countdown's text while an ad is on screen, else null (tests).
    static engine::Text* Countdown();

    void Update() override;
    void OnDestroy() override;

private:
    void SyncOverlay(double now);
    void SyncBanner();
    void BuildOverlay(const std::string& format, const std::string& network);
    void BuildBanner();
    /// The game holds still under a full-screen ad, as a phone pauses an app behind one.
    void PauseGame(bool pause);

    std::weak_ptr<MaxSdk::State> m_State;
    engine::Ref<engine::SceneObject> m_Overlay;
    engine::Ref<engine::SceneObject> m_Banner;
    engine::Ref<engine::SceneObject> m_Strip;
    engine::Ref<engine::Text> m_Countdown;
    engine::Ref<engine::Text> m_Hint;
    engine::Ref<engine::Button> m_Close;
    bool m_CloseEarnsReward = false;
    bool m_GamePaused = false;
    float m_TimeScaleBefore = 1;
};

} // namespace Kelvo::Sdk
