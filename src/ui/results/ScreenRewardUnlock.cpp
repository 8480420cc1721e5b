/*
 * Presents the reward reached on the win screen's bar and lets the player take it, skip it or go
 * on. The win screen calls SetReward and then has this screen shown; each way out passes through
 * Finish, which settles the show once, and then hands control back to the win screen. Gold goes
 * back through AddGoldFromProgressBar, the other exits through OnDoneClaimReward. m_Done marks a
 * show as settled, so late ad results and second taps are ignored.
 */
#include "ui/results/ResultScreens.h"

#include "core/LocalizationWrapper.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "art/FeatureArt.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ui/StateSwitcherUI.h"
#include "ui/UIGroup.h"
#include "ui/UiTracking.h"
#include "ui/backgrounds/BackgroundGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvo {
namespace {

using UiTracking::Push;
using UiTracking::PushRewardPos;

/// How a feature reward is announced to the player (a line of its own for each, so a
/// language can make its words agree with the feature's name).
void ShowFeatureReady(engine::Text* text, const std::string& name) {
    if (name == "add-tube") return LocalizationWrapper::Caption(text, "Extra Tube\nis ready for you!");
    if (name == "gift-box") return LocalizationWrapper::Caption(text, "Gift Box\nis ready for you!");
    // A feature without a line of its own has its raw name put into the sentence.
    LocalizationWrapper::Translation(text, "{feature}\nis ready for you!", {{"feature", name}});
}

/// The feature's own picture; none for a feature without one.
std::shared_ptr<engine::Sprite> PaintFeature(const std::string& name) {
    if (name == "add-tube") return Art::FeatureArt::ExtraTube();
    if (name == "gift-box") return Art::FeatureArt::GiftBox();
    return nullptr;
}

// Null when there is no UI group or no win screen in it, so callers check before handing back.
ScreenLevelWin* WinScreen() {
    UIGroup* ui = Pool::Get<UIGroup>();
    return ui ? ui->ScreenLevelWin() : nullptr;
}

/// The shop's own selection when there is a shop; otherwise the record and the slots.
void SelectBackground(const LevelRewardItem& item) {
    if (auto* shop = Pool::Find<IRewardShop>()) return shop->SelectRewardBackground(item);
    const std::string name = item.name;
    if (GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>())
        gameplay->SetPlayerData([name](PlayerSecret& p) { p.shopBG.select = name; });
    if (BackgroundGroup* backgrounds = Pool::Get<BackgroundGroup>()) {
        backgrounds->SetBackground(BackgroundGroup::WSP, name);
        backgrounds->SetBackground(BackgroundGroup::SSP, name);
    }
}

} // namespace

// Tests m_Done where the win screen's version tests IsShow: a player who skips while an ad is
// pending has settled the show, and the ad's late result must neither unlock nor pay.
std::function<void()> ScreenRewardUnlock::ForThisShow(std::function<void(ScreenRewardUnlock&)> action) {
    engine::Ref<ScreenRewardUnlock> self(this);
    const int serial = m_ShowSerial;
    return [self, serial, action = std::move(action)] {
        if (self && self->m_ShowSerial == serial && !self->m_Done) action(*self);
    };
}

void ScreenRewardUnlock::Start() { Bind(); }

void ScreenRewardUnlock::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    SetEvent(btnUse.Get(), WhileAlive(this, &ScreenRewardUnlock::OnClickUse));
    SetEvent(btnSkip.Get(), WhileAlive(this, &ScreenRewardUnlock::OnClickSkip));
    SetEvent(btnContinue.Get(), WhileAlive(this, &ScreenRewardUnlock::MoveOn));
    SetEvent(btnClaimGold.Get(), WhileAlive(this, &ScreenRewardUnlock::OnClickClaimGold));
}

// Once the game is back in front, a pending ad request may never answer, so the latch is freed for
// another try.
void ScreenRewardUnlock::OnApplicationPause(bool paused) {
    if (!paused) m_AdsLatch.Release();
}

// Must run before the screen is shown: it fills the screen but doesn't open it. The copy kept in
// rewardShopItem is what the buttons act on later.
void ScreenRewardUnlock::SetReward(const LevelRewardItem& item) {
    rewardShopItem = item;
    const bool background = item.itemType == LevelRewardItem::BACKGROUND;
    const bool gold = item.itemType == LevelRewardItem::GOLD;
    // A feature has no look of its own to switch to: it gets the one with only a way on.
    if (stateSwitcherUI) stateSwitcherUI->SwitchState(background || gold ? item.itemType : LevelRewardItem::FEATURE);
    if (background) {
        if (imageRewardBG) imageRewardBG->sprite = item.icon;
        if (BackgroundGroup* backgrounds = Background()) {
            backgrounds->SetBackground(BackgroundGroup::PREVIEW, item.name);
            // The preview slot is filled before it is shown, and shown before displayed() is read
            // for the fallback picture. The exits for a background show WSP again.
            backgrounds->Show(BackgroundGroup::PREVIEW);
            // An item without an icon of its own shows the picture itself.
            if (imageRewardBG && !item.icon && backgrounds->displayed())
                imageRewardBG->sprite = engine::Sprite::Create(backgrounds->displayed());
        }
    } else if (gold) {
        if (textAddGold) textAddGold->text = fmt::format("+{0} <sprite name=coin>", item.goldUnlock);
    } else {
        ShowFeatureReady(textFeature.Get(), item.name);
        // Painted on first need and kept for the next time the feature comes.
        auto known = m_FeaturePictures.find(item.name);
        // A null picture is stored as well, so a feature without art isn't looked up again each
        // time it comes.
        if (known == m_FeaturePictures.end()) known = m_FeaturePictures.emplace(item.name, PaintFeature(item.name)).first;
        const std::shared_ptr<engine::Sprite> picture = known->second;
        if (imageFeature) {
            imageFeature->sprite = picture;
            imageFeature->sceneObject().SetActive(picture != nullptr);
        }
        if (featureFallback) featureFallback->SetActive(!picture || !imageFeature);
    }
}

// m_Done must be cleared here: left set from the last reward, it would make the buttons do
// nothing. The new serial drops callbacks from earlier shows.
void ScreenRewardUnlock::Show() {
    if (IsShow) return;
    Bind();
    ++m_ShowSerial;
    m_Done = false;
    m_AdsLatch.Release();
    ScreenUI::Show();
    HideBoards();
}

// Returns true just for the call that settles the show; on false the caller must stop, or the win
// screen would be told to go on twice. m_Done is set before hiding, so anything the hiding sets
// off already finds the show settled.
bool ScreenRewardUnlock::Finish() {
    if (m_Done) return false;
    m_Done = true;
    if (UIGroup* ui = UI()) ui->HideScreen(this, true);
    return true;
}

// Nothing is unlocked at the click; that waits for the ad's result. Until then m_Done stays false,
// so the player can still skip.
void ScreenRewardUnlock::OnClickUse() {
    if (m_Done) return;
    Push(TrackingEvent::ClickBtnWinPopupUse());
    RewardAds::Request(*this, m_AdsLatch, ForThisShow([](ScreenRewardUnlock& screen) {
                           const LevelRewardItem item = screen.rewardShopItem;
                           // Only a background can be put to use; for another kind of reward this
                           // just moves on.
                           if (item.itemType != LevelRewardItem::BACKGROUND) return screen.MoveOn();
                           const std::string name = item.name;
                           if (GamePlayGroup* gameplay = GamePlay())
                               gameplay->SetPlayerData([name](PlayerSecret& p) {
                                   auto& unlock = p.shopBG.unlock;
                                   // The name is added only if missing, so claiming the same
                                   // background again leaves the list as it was.
                                   if (std::find(unlock.begin(), unlock.end(), name) == unlock.end())
                                       unlock.push_back(name);
                               });
                           PushRewardPos("claim_reward");
                           Push(TrackingEvent::RewardAdsWinPopupUse());
                           SelectBackground(item);
                           if (!screen.Finish()) return;
                           // Ends the preview. Without a shop, SelectBackground has just put the
                           // new picture into WSP, so the player goes on seeing it.
                           if (BackgroundGroup* backgrounds = Background()) backgrounds->Show(BackgroundGroup::WSP);
                           if (ScreenLevelWin* win = WinScreen()) win->OnDoneClaimReward();
                       }));
}

void ScreenRewardUnlock::OnClickSkip() {
    if (m_Done) return;
    Push(TrackingEvent::ClickBtnWinPopupNoUse());
    MoveOn();
}

// The exit without a claim, shared by skip, continue and a use of something that is no background.
// Showing WSP takes down a preview that was not chosen.
void ScreenRewardUnlock::MoveOn() {
    if (!Finish()) return;
    if (BackgroundGroup* backgrounds = Background()) backgrounds->Show(BackgroundGroup::WSP);
    if (ScreenLevelWin* win = WinScreen()) win->OnDoneClaimReward();
}

// No gold is credited here: AddGoldFromProgressBar brings the win panel back, credits the amount,
// flies the coins and then calls OnDoneClaimReward. Calling that here as well would start the
// interstitial check before the coins have landed.
void ScreenRewardUnlock::OnClickClaimGold() {
    if (m_Done) return;
    RewardAds::Request(*this, m_AdsLatch, ForThisShow([](ScreenRewardUnlock& screen) {
                           const int gold = screen.rewardShopItem.goldUnlock;
                           Push(TrackingEvent::ClickBtnWinPopupUse());
                           PushRewardPos("claim_reward");
                           Push(TrackingEvent::RewardAdsWinPopupUse());
                           // WSP need not be shown on this exit, since SetReward puts up no
                           // preview for gold.
                           if (!screen.Finish()) return;
                           if (ScreenLevelWin* win = WinScreen()) win->AddGoldFromProgressBar(gold);
                       }));
}

} // namespace Kelvo
