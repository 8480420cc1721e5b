#pragma once
// Pays the gift of a full gift box: the gift as it is, or twice it for a
// rewarded advertisement. It has no close button; it closes itself once the
// coins have landed.
#include "ui/RewardAds.h"
#include "ui/ScreenUI.h"

#include <string>

namespace engine {
class Text;
}

namespace Kelvo {

class PlayerGoldUI;
class EffectCoinSetup;

class ScreenGiftBox : public ScreenUI {
public:
    using ScreenUI::SetActive;
    static constexpr int GOLD_GIFT = 10;
    static constexpr const char* ADS_POSITION = "ads_gift_box";

    engine::Ref<PlayerGoldUI> textPlayerGold;
    engine::Ref<engine::Text> textGoldNormal;
    /// Inline icon markup shown before the amount.
    std::string textGoldSprite = "<sprite name=coin>";
    engine::Ref<engine::Button> btnClaimNormal;
    engine::Ref<engine::Button> btnClaimX2;
    engine::Ref<EffectCoinSetup> effectCoinSetup;
    int numberGoldAdd = GOLD_GIFT;

    void Show() override;
    void Hide() override;
    void SetActive(bool isActive) override;
    void Start() override;
    /// An ad closed early sends nothing back: the doubled claim may be asked for again.
    void OnApplicationPause(bool paused) override;

    /// Whether this showing has paid its gift.
    bool IsPaid() const { return m_IsPaid; }

private:
    void OnClaimNormal();
    void OnClaimX2();
    void Pay(int gold);
    void SetButtonsActive(bool active);
    void SetTextGold(int gold);
    /// Hides the screen once for the payout of showing `serial`.
    void FinishPay(int serial);

    RewardAds::Latch m_Ads;
    int m_ShowSerial = 0;
    /// Gifts paid so far; a reward pays only when none was paid since it was asked for.
    int m_PayCount = 0;
    bool m_IsPaid = false;
    bool m_Finished = false;
    bool m_Bound = false;
};

} // namespace Kelvo
