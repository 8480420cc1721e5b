#pragma once
// The scene's side of the ads: the interstitial between levels, the room kept
// for the banner in the screens, and the notice shown when no rewarded ad is
// ready.
#include "core/IController.h"
#include "core/IEventAwake.h"
#include "core/IEventListener.h"
#include "core/_BaseBehaviour.h"

#include <memory>

namespace Kelvo {

class AdsController : public _BaseBehaviour, public IController, public IEventListener, public IEventAwake {
public:
    /// Real-time seconds after which a level end whose interstitial never reported
    /// back starts the next level anyway.
    static constexpr float NEW_GAME_FALLBACK_SECONDS = 60;
    /// The banner's height assumed in editor runs, in pixels.
    static constexpr float EDITOR_BANNER_HEIGHT = 150;

    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void OnEventRaise(std::string_view gameEvent, EventParam param) override;
    void OnDestroy() override;

    void UpdateWhiteBannerSize();

private:
    void ShowEndLevelAds(const EventParam& param);
    bool m_OwnsNotReadyHook = false;
};

} // namespace Kelvo
