#include "ui/ScreenGiftBox.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/Controllers.h"
#include "core/EventList.h"
#include "core/EventRx.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ui/ScreenInGame.h"
#include "ui/UIGroup.h"
#include "ui/UiTracking.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace Kelvo {

using UiTracking::Push;

void ScreenGiftBox::Show() {
    if (IsShow) return;
    ScreenUI::Show();
    ++m_ShowSerial;
    m_IsPaid = m_Finished = false;
    m_Ads.Release();
    numberGoldAdd = GOLD_GIFT;
    SetTextGold(numberGoldAdd);
    if (textPlayerGold) textPlayerGold->UpdateTextGold();
    SetButtonsActive(true);
}

void ScreenGiftBox::Hide() {
    if (!IsShow) return;
    // Whatever this showing still waits for (an ad, a landing) belongs to it alone.
    ++m_ShowSerial;
    ScreenUI::Hide();
}

void ScreenGiftBox::SetActive(bool isActive) {
    if (!isActive) ++m_ShowSerial;
    ScreenUI::SetActive(isActive);
}

void ScreenGiftBox::Start() {
    if (m_Bound) return;
    m_Bound = true;
    SetEvent(btnClaimNormal.Get(), WhileAlive(this, &ScreenGiftBox::OnClaimNormal));
    SetEvent(btnClaimX2.Get(), WhileAlive(this, &ScreenGiftBox::OnClaimX2));
}

void ScreenGiftBox::OnApplicationPause(bool paused) {
    if (!paused) m_Ads.Release();
}

void ScreenGiftBox::OnClaimNormal() {
    if (m_IsPaid || !IsShow) return;
    Push(TrackingEvent::ClaimGiftNormal());
    Pay(GOLD_GIFT);
}

void ScreenGiftBox::OnClaimX2() {
    if (m_IsPaid || !IsShow) return;
    Push(TrackingEvent::ClaimGiftX2());
    engine::Ref<ScreenGiftBox> self(this);
    const int payCount = m_PayCount;
    // The buttons stay while the ad is out: one closed early calls nothing
    // back, and the player must still be able to take the gift.
    RewardAds::Request(*this, m_Ads, [self, payCount] {
        // Whatever was paid since the ad was asked for (the normal claim, an
        // earlier reward) was this gift: a late reward pays nothing more. A
        // screen swept away meanwhile still owes the gift the ad was watched for.
        if (!self || self->m_PayCount != payCount) return;
        TrackingEvent::ShowRewardAdsPos pos;
        pos.position = ADS_POSITION;
        Push(pos);
        Push(TrackingEvent::RewardAdsGiftBox());
        self->SetTextGold(GOLD_GIFT * 2);
        self->Pay(GOLD_GIFT * 2);
    });
}

void ScreenGiftBox::Pay(int gold) {
    m_IsPaid = true;
    ++m_PayCount;
    numberGoldAdd = gold;
    SetButtonsActive(false);
    if (GamePlayGroup* gameplay = GamePlay())
        gameplay->SetPlayerData([gold](PlayerSecret& p) {
            p.gold = SaturatingAdd(p.gold, gold);
            p.giftBox.progress = 0;
            p.giftBox.count = SaturatingAdd(p.giftBox.count, 1);
        });
    if (UIGroup* ui = UI())
        if (ScreenInGame* inGame = ui->ScreenInGame()) inGame->ShowGiftBoxProgress();

    const int serial = m_ShowSerial;
    engine::Ref<ScreenGiftBox> self(this);
    auto finish = [self, serial] {
        if (self) self->FinishPay(serial);
    };
    if (!effectCoinSetup || !IsShow) {
        EventRx<int>::SendEvent(EventList::GamePlay::UPDATE_PLAYER_GOLD, PlayerData()->gold);
        return finish();
    }
    engine::Sequence fly = effectCoinSetup->ShowAddGold(gold);
    fly.AppendCallback(finish);
    // Another payout may cut these coins off; the screen must close all the same.
    fly.OnKill([finish] {
        EventRx<int>::SendEvent(EventList::GamePlay::UPDATE_PLAYER_GOLD, PlayerData()->gold);
        finish();
    });
}

void ScreenGiftBox::FinishPay(int serial) {
    if (serial != m_ShowSerial || m_Finished) return;
    m_Finished = true;
    Hide();
}

void ScreenGiftBox::SetButtonsActive(bool active) {
    for (engine::Button* b : {btnClaimNormal.Get(), btnClaimX2.Get()})
        if (b) b->sceneObject().SetActive(active);
}

void ScreenGiftBox::SetTextGold(int gold) {
    if (textGoldNormal) textGoldNormal->text = fmt::format("{0} {1}", textGoldSprite, gold);
}

} // namespace Kelvo
