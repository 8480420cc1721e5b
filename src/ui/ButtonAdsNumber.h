#pragma once
// A booster button: a counter of free uses, an advertisement badge when none
// are left, a lock until its unlock level, and the click rule that spends a
// use or asks for a rewarded advertisement.
#include "ui/RewardAds.h"
#include "ui/ScreenBehaviour.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
class SceneObject;
} // namespace engine

namespace Kelvo {

class ButtonAdsNumber : public ScreenBehaviour {
public:
    // ---- authored
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> textNumber;
    engine::Ref<engine::SceneObject> objAds;
    engine::Ref<engine::SceneObject> objNumber;
    engine::Ref<engine::SceneObject> objLock;
    /// The lock's caption, kept to the level the button opens at.
    engine::Ref<engine::Text> textLock;
    int levelUnlock = 1;

    bool isEnable = true;
    int number = 0;
    std::function<void()> onButtonClick;
    std::function<void()> onClickHaveNumber;
    std::function<void()> onWatchAds;
    /// Asked before anything else on a click; false ignores the click altogether.
    std::function<bool()> isClickAllowed;

    bool IsWillShowAds() const { return number <= 0; }
    /// number = max(0, n); the counter shows n; the badge or the counter shows.
    void SetNumber(int n);
    void UseNumber(int k) { SetNumber(number - k); }
    /// Shown only when both hold; the lock only when active and not yet open.
    void SetStateLock(bool isActive, bool isOpenLock);
    void SetStateLockByLevel(bool isActive, int level) { SetStateLock(isActive, level >= levelUnlock); }
    /// A button whose opening level comes from the configuration, not the layout.
    void SetLevelUnlock(int level);
    /// What the lock says of a booster that opens at `level`.
    static std::string LockCaption(int level);
    static constexpr const char* TEXT_LOCK_CAPTION = "Unlocks at level {level}";
    /// Clickable or not, at full or half opacity.
    void SetInteractable(bool interactable);
    /// An advertisement asked for by this button is still out.
    bool IsAdsPending() const { return m_Ads.pending; }
    /// Stops waiting for it (a reward that still comes is still delivered).
    void ReleaseAds() { m_Ads.Release(); }

    void OnClick();
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    RewardAds::Latch m_Ads;
};

} // namespace Kelvo
