#include "ui/ScreenInGame.h"

#include "ui/CompanionIdle.h"
#include "ui/shop/ScreenShop.h"

#include "analytics/trackingevent/TrackingEvents.h"
#include "core/EventController.h"
#include "core/EventList.h"
#include "core/EventRx.h"
#include "core/EventRxExtension.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "game/ComboCounter.h"
#include "game/GamePlayGroup.h"
#include "services/ServicesController.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/ButtonAdsNumber.h"
#include "ui/FlashBanner.h"
#include "ui/IComboCounter.h"
#include "ui/LocalizationWrapper.h"
#include "ui/ScreenConfirm.h"
#include "ui/PlayAssist.h"
#include "ui/PositionSwitcherUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/StateSwitcherUI.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"
#include "ui/UiTracking.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "wsp/DailyDeal.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvo {
namespace {

constexpr float PUNCH_TIME = 0.5f;
constexpr engine::Vector2 PUNCH_LEFT{-5, 0};

using UiTracking::Push;
using UiTracking::PushRewardPos;

/// Null, empty or blank count as the normal mode; the daily puzzle is a mode of its own here.
std::string ModeOf(const PlayerSecret& p) {
    if (GamePlayGroup* gameplay = _BaseBehaviour::GamePlay(); gameplay && gameplay->IsDaily()) return "DAILY";
    std::string mode = p.gameMode.value_or("");
    if (mode.find_first_not_of(" \t\r\n") == std::string::npos) return "NORMAL";
    return mode;
}

IComboCounter* Combo() { return Pool::Find<IComboCounter>(); }

bool IsWspActive() {
    auto* board = Pool::Get<WSP::WaterSortPuzzle>();
    return board && board->IsActive();
}

} // namespace

void ScreenInGame::LocateScreen() {
    ScreenUI::LocateScreen();
    Pool::Set<IScreenInGame>(this);
    // The widget hides itself while the count is low, so it cannot register on its own.
    if (comboCounter) Pool::Set(&typeid(IComboCounter), comboCounter.Get());
}

bool ScreenInGame::IsInGame() const {
    GamePlayGroup* gameplay = GamePlay();
    return gameplay && gameplay->IsInGame();
}

bool ScreenInGame::IsSameLevelInPlay(int serial) const {
    GamePlayGroup* gameplay = GamePlay();
    return serial == m_LevelSerial && gameplay && gameplay->IsInGame() && !gameplay->IsWin();
}

void ScreenInGame::NoteAdsLevel(const ButtonAdsNumber* button, int& serial) const {
    // The click that asks for an ad is the one made while none is out.
    if (button && !button->IsAdsPending()) serial = m_LevelSerial;
}

// ====================================================================== show

void ScreenInGame::Show() {
    ScreenUI::Show();
    ++m_LevelSerial;
    // A new level never waits on an ad asked for in the last one (its reward is void here).
    m_SkipAds.Release();
    for (ButtonAdsNumber* b : {btnUndo.Get(), btnAddTube.Get(), btnShuffle.Get()})
        if (b) b->ReleaseAds();
    ShowAbVersion41();

    auto p = PlayerData();
    auto game = Game();
    GamePlayGroup* gameplay = GamePlay();
    const bool wsp = IsWspActive();
    const int level = p->GetLevelModePlayInfo("NORMAL").level;
    const int bossLevel = p->bossMode.level;
    const std::string mode = ModeOf(*p);
    const bool isBoss = mode == "BOSS", isSpecial = mode == "SPECIAL", isNormal = mode == "NORMAL";
    const bool isDaily = mode == "DAILY";

    SetActive(btnSetting.Get(), level > 1);
    // The daily puzzle is left the way a bonus level is, and its level waits where it was.
    SetActive(btnQuit.Get(), (isBoss && bossLevel > 1) || isDaily);

    if (btnAddTube) {
        if (gameplay) btnAddTube->SetLevelUnlock(gameplay->GetLevelUnlockAddTube());
        btnAddTube->SetStateLock(wsp, gameplay && gameplay->IsHaveAddTube());
    }
    if (btnUndo) btnUndo->SetStateLockByLevel(wsp, level);
    // A swap back to the same board keeps its moves, and they can still be undone.
    auto* board = WSP();
    SetCanUndo(wsp && board && board->IsCanUndoLastMove(), false);
    // The bar's backdrop goes with the boosters (a screw-sort level has none).
    SetActive(layoutBottom.Get(), wsp);
    if (btnShuffle) {
        btnShuffle->SetStateLockByLevel(game->isHaveSkillShuffle && wsp, level);
        btnShuffle->SetNumber(0); // shuffles are never free; one kept back lasts its level
    }

    FitBoosterBar();

    const bool showGift = wsp && game->isHaveGiftBox && isNormal && gameplay && gameplay->IsHaveGiftBox();
    SetActive(giftBox.Get(), showGift);
    SetActive(giftBoxBar.Get(), showGift);
    if (showGift) {
        if (IsMaxGiftBox()) ShowGiftBoxFull();
        else ShowGiftBoxProgress();
    } else {
        engine::Tweens::Kill(TWEEN_GIFT_BOX);
    }

    SetCompanionState();

    if (BackgroundGroup* backgrounds = Background()) {
        std::string selected = p->shopBG.select.value_or("");
        backgrounds->SetBackground(BackgroundGroup::WSP, selected);
        backgrounds->SetBackground(BackgroundGroup::SSP, selected);
        backgrounds->Show(wsp ? BackgroundGroup::WSP : BackgroundGroup::SSP);
    }
    if (game->isHaveShop)
        if (UIGroup* ui = UI(); ui && ui->ScreenShop()) ui->ScreenShop()->UpdateItemBackgroundUnlock();

    if (IComboCounter* combo = Combo()) {
        combo->SetCount(0);
        combo->SetIsFreeze(false);
    }

    if (assist) assist->OnLevelShown();

    if (bannerBossLevel) bannerBossLevel->Hide();
    if (bannerSpecialLevel) bannerSpecialLevel->Hide();
    if (isBoss && bossLevel > 1 && game->isBossLevelFlashBanner && bannerBossLevel) {
        bannerBossLevel->SetText("Bonus Level");
        bannerBossLevel->ShowWithEffect();
    }
    if (isSpecial && game->isSpecialLevelFlashBanner && bannerSpecialLevel) {
        bannerSpecialLevel->SetText("Special Level");
        bannerSpecialLevel->ShowWithEffect();
    }
}

void ScreenInGame::ShowAbVersion41() {
    auto p = PlayerData();
    GamePlayGroup* gameplay = GamePlay();
    auto* board = WSP();
    if (btnAddTube) btnAddTube->SetNumber(0);
    const int level = p->GetLevelModePlayInfo("NORMAL").level;
    if (ModeOf(*p) == "NORMAL" && gameplay && level == gameplay->GetLevelUnlockAddTube() && p->wsp.minorTubeLevel == 0 &&
        p->wsp.numberAddTube == 0 && board)
        board->SetPlayerData([](PlayerSecret& s) { s.wsp.numberAddTube = 1; });
    if (p->wsp.numberAddTube > 0 && board && board->IsActive()) {
        if (btnAddTube) btnAddTube->SetNumber(p->wsp.numberAddTube);
        board->SetFreeAddTube();
    }
    if (btnUndo) btnUndo->SetNumber(p->wsp.numberUndo);

    SetActive(btnSkip.Get(), false);
    engine::Tweens::Kill(TWEEN_WAIT_SHOW_SKIP);
    // A skipped daily would count a day not played.
    if (ModeOf(*p) == "DAILY") return;
    engine::Ref<ScreenInGame> self(this);
    engine::Tweens::DelayedCall(SKIP_WAIT, [self] {
        if (self) self->ShowBtnSkipLevel();
    })
        .SetId(TWEEN_WAIT_SHOW_SKIP)
        .SetUpdate(true)
        .SetTarget(&sceneObject());
}

// ====================================================================== caption

void ScreenInGame::SetLevel(int level) {
    m_Level = level;
    if (assist) assist->SetLevel(level);
    SetActive(bgTextLevel.Get(), false);
    auto p = PlayerData();
    const std::string mode = ModeOf(*p);
    engine::Text* caption = textLevel.Get();
    if (mode == "SPECIAL") {
        // The slot's special number; the one the level start stored when there is no list to ask.
        int special = 0;
        if (GamePlayGroup* gameplay = GamePlay()) gameplay->GetSpecialLevel(special);
        if (special <= 0) special = p->specialMode.levelTracking;
        LocalizationWrapper::Translation(caption, "Special Level {level}", {{"level", std::to_string(special)}});
    } else if (mode == "BOSS") {
        LocalizationWrapper::Translation(caption, "Bonus Level {level}", {{"level", std::to_string(p->bossMode.level)}});
        SetActive(bgTextLevel.Get(), true);
    } else if (mode == "DAILY") {
        GamePlayGroup* gameplay = GamePlay();
        LocalizationWrapper::Translation(caption, "Daily", " " + WSP::DailyDeal::DateText(gameplay ? *gameplay->dailyDay : 0));
        SetActive(bgTextLevel.Get(), true);
    } else {
        LocalizationWrapper::Translation(caption, "Level {level}", {{"level", std::to_string(level)}});
    }
}

// ====================================================================== boosters

void ScreenInGame::SetAbVersion() {
    engine::Ref<ScreenInGame> self(this);
    auto allowed = [self] { return self && self->IsInGame(); };

    if (ButtonAdsNumber* shuffle = btnShuffle.Get()) {
        shuffle->isClickAllowed = allowed;
        shuffle->onButtonClick = [self] {
            if (self) self->NoteAdsLevel(self->btnShuffle.Get(), self->m_AdsSerialShuffle);
            Push(TrackingEvent::ClickBtnShuffle());
        };
        // A shuffle kept back for want of a winnable deal stays paid for: it
        // is the button's one use until it is dealt or the level ends.
        shuffle->onClickHaveNumber = [self] {
            if (self) self->DealShuffle(false);
        };
        shuffle->onWatchAds = [self] {
            if (!self) return;
            PushRewardPos("shuffle");
            Push(TrackingEvent::RewardAdsShuffle());
            auto* board = self->WSP();
            if (!board || !board->IsActive() || !self->IsSameLevelInPlay(self->m_AdsSerialShuffle)) return;
            self->DealShuffle(true);
        };
    }

    if (ButtonAdsNumber* addTube = btnAddTube.Get()) {
        addTube->isClickAllowed = allowed;
        addTube->onButtonClick = [self] {
            if (self) self->NoteAdsLevel(self->btnAddTube.Get(), self->m_AdsSerialAddTube);
            Push(TrackingEvent::ClickBtnAddTube());
        };
        addTube->onClickHaveNumber = [self] {
            if (!self) return;
            auto* board = self->WSP();
            if (!board || !board->IsCanAddTube()) return;
            board->AddTube();
            int left = 0;
            if (GamePlayGroup* gameplay = self->GamePlay())
                gameplay->SetPlayerData([&left](PlayerSecret& p) { left = p.wsp.numberAddTube = std::max(0, p.wsp.numberAddTube - 1); });
            if (self->btnAddTube) self->btnAddTube->SetNumber(left);
            self->SetCanAddTube(board->IsCanAddTube());
        };
        addTube->onWatchAds = [self] {
            if (!self) return;
            PushRewardPos("add_tube");
            Push(TrackingEvent::RewardAdsAddTube());
            auto* board = self->WSP();
            // Late rewards come after a win or a level change: the tube is only
            // grown while this level is played and has room for it.
            if (!board || !board->IsActive() || !self->IsSameLevelInPlay(self->m_AdsSerialAddTube) || !board->IsCanAddTube()) return;
            board->AddTube();
            self->SetCanAddTube(board->IsCanAddTube());
            self->SetFreezeCombo(true);
        };
    }

    if (ButtonAdsNumber* undo = btnUndo.Get()) {
        undo->isClickAllowed = allowed;
        undo->onButtonClick = [self] {
            if (self) self->NoteAdsLevel(self->btnUndo.Get(), self->m_AdsSerialUndo);
            TrackingEvent::ClickBtnUndo evt;
            evt.isEnable = self && self->btnUndo && self->btnUndo->isEnable;
            Push(evt);
        };
        undo->onClickHaveNumber = [self] {
            if (!self) return;
            auto* board = self->WSP();
            // Only a move that can be taken back spends a use (not one still flying).
            if (!board || !board->IsCanUndoLastMove()) return;
            if (GamePlayGroup* gameplay = self->GamePlay())
                gameplay->SetPlayerData([](PlayerSecret& p) { p.wsp.numberUndo = std::max(0, p.wsp.numberUndo - 1); });
            if (self->btnUndo) self->btnUndo->UseNumber(1);
            board->UndoLastMove();
        };
        undo->onWatchAds = [self] {
            if (!self) return;
            PushRewardPos("undo");
            Push(TrackingEvent::RewardAdsUndo());
            self->SetFreezeCombo(true);
            auto* board = self->WSP();
            if (!self->Game()->isAbVersion41) {
                if (board && board->IsActive() && self->IsSameLevelInPlay(self->m_AdsSerialUndo) && board->IsCanUndoLastMove())
                    board->UndoLastMove();
                return;
            }
            if (GamePlayGroup* gameplay = self->GamePlay())
                gameplay->SetPlayerData([](PlayerSecret& p) { p.wsp.numberUndo = 5; });
            if (self->btnUndo) self->btnUndo->SetNumber(5);
            self->SetCanUndo(board && board->IsCanUndoLastMove(), false);
        };
    }
}

void ScreenInGame::DealShuffle(bool paidByAd) {
    auto* board = WSP();
    if (!board || !board->IsActive() || !btnShuffle) return;
    engine::Ref<ScreenInGame> self(this);
    board->ShuffleUnmatchColor([self, paidByAd](WSP::ShuffleOutcome outcome) {
        if (!self || !self->btnShuffle) return;
        if (outcome == WSP::ShuffleOutcome::Dealt && !paidByAd) self->btnShuffle->UseNumber(1);
        if (outcome == WSP::ShuffleOutcome::NoWinnableDeal) {
            if (paidByAd) self->btnShuffle->SetNumber(self->btnShuffle->number + 1);
            if (ToastGroup* toasts = Pool::Get<ToastGroup>())
                if (ToastNotify* notify = toasts->Notify()) notify->SetContent(TEXT_NO_WINNABLE_SHUFFLE).Show();
        }
        if (auto* b = self->WSP()) self->SetCanShuffle(b->IsCanShuffle());
    });
}

void ScreenInGame::FitBoosterBar() {
    if (!layoutBottom) return;
    // A booster that shows neither itself nor its lock gives its place in the bar up.
    int shown = 0;
    float width = 0;
    for (ButtonAdsNumber* b : {btnUndo.Get(), btnAddTube.Get(), btnShuffle.Get()}) {
        if (!b) continue;
        engine::Transform* parent = b->transform().parent();
        engine::SceneObject* slot = parent ? &parent->sceneObject() : nullptr;
        if (!slot || slot == &layoutBottom->sceneObject()) continue;
        const bool visible = b->sceneObject().activeSelf() || (b->objLock && b->objLock->activeSelf());
        slot->SetActive(visible);
        if (!visible) continue;
        auto* element = slot->GetComponent<engine::LayoutElement>();
        width += element && element->preferredWidth > 0 ? element->preferredWidth : 0;
        ++shown;
    }
    if (auto* rect = layoutBottom->GetComponent<engine::RectTransform>(); rect && shown > 0)
        rect->sizeDelta.x = width + layoutBottom->spacing * (shown - 1) + layoutBottom->padding.left + layoutBottom->padding.right;
}

void ScreenInGame::SetCanUndo(bool isCanUndo, bool) {
    if (!btnUndo) return;
    // Off until there is a move to take back: an ad watched then would buy nothing.
    btnUndo->SetInteractable(isCanUndo);
    btnUndo->isEnable = isCanUndo;
}

void ScreenInGame::SetCanShuffle(bool isCanShuffle) {
    if (!btnShuffle) return;
    btnShuffle->SetInteractable(isCanShuffle);
    btnShuffle->isEnable = isCanShuffle;
}

void ScreenInGame::SetCanAddTube(bool isCanAddTube) {
    if (!btnAddTube) return;
    btnAddTube->SetInteractable(isCanAddTube);
    btnAddTube->isEnable = isCanAddTube;
}

void ScreenInGame::SetNumberAddTube(int count) {
    if (btnAddTube) btnAddTube->SetNumber(count);
}

void ScreenInGame::SetFreezeCombo(bool isFreeze) {
    if (IComboCounter* combo = Combo()) combo->SetIsFreeze(isFreeze);
}

void ScreenInGame::ShakeBtnAddTube() {
    if (!btnAddTube) return;
    auto* rect = btnAddTube->GetComponent<engine::RectTransform>();
    if (!rect || engine::Tweens::IsTweening(rect)) return;
    engine::Ref<engine::HorizontalLayoutGroup> layout = layoutBottom;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.AppendCallback([layout] {
        if (layout) layout->SetEnabled(false);
    });
    seq.Append(engine::UiTweens::PunchAnchorPos(*rect, PUNCH_LEFT, PUNCH_TIME, 10, 1));
    seq.AppendCallback([layout] {
        if (layout) layout->SetEnabled(true);
    });
    seq.SetId(rect).SetUpdate(true);
}

// ====================================================================== other buttons

void ScreenInGame::Start() {
    BindButtons();
    // A notice while a level is played settles off the board, never over its top row.
    if (ToastGroup* toasts = Pool::Get<ToastGroup>())
        if (ToastNotify* notify = toasts->Notify(); notify && gameView &&
            std::find(notify->keepClearOf.begin(), notify->keepClearOf.end(), gameView) == notify->keepClearOf.end())
            notify->keepClearOf.push_back(gameView);
    // Bound again on every scene start and AB-test application; bound here so
    // the boosters work before the first of those arrives.
    SetAbVersion();
    if (m_TubeCompleteSubscription.IsDisposed()) {
        engine::Ref<ScreenInGame> self(this);
        m_TubeCompleteSubscription = EventRxExtension::AddTo(
            EventRxExtension::Subscribe(EventRx<std::string>::GetEvent(EventList::GamePlay::NEW_TUBE_COMPLETE),
                                        [self](const std::string&) {
                                            if (self) self->OnNewTubeComplete();
                                        }),
            &sceneObject());
    }
    if (m_MoveSubscription.IsDisposed()) {
        engine::Ref<ScreenInGame> self(this);
        // A move after an undo or a bought tube lets the combo's clock run again.
        m_MoveSubscription = EventRxExtension::AddTo(
            EventRxExtension::Subscribe(EventRx<std::string>::GetEvent(EventList::GamePlay::NEW_BALL_MOVE),
                                        [self](const std::string&) {
                                            if (self) self->SetFreezeCombo(false);
                                        }),
            &sceneObject());
        m_UndoSubscription = EventRxExtension::AddTo(
            EventRxExtension::Subscribe(EventRx<std::string>::GetEvent(EventList::GamePlay::UNDO_MOVE),
                                        [self](const std::string&) {
                                            if (self) self->SetFreezeCombo(true);
                                        }),
            &sceneObject());
    }
}

void ScreenInGame::BindButtons() {
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<ScreenInGame> self(this);
    SetEvent(btnSetting.Get(), [self] {
        if (!self) return;
        Push(TrackingEvent::ClickBtnSetting());
        if (UIGroup* ui = self->UI()) ui->ShowScreen(ui->ScreenSetting());
    });
    SetEvent(btnRestart.Get(), WhileAlive(this, &ScreenInGame::OnClickRestart));
    SetEvent(btnSkip.Get(), WhileAlive(this, &ScreenInGame::OnClickSkip));
    SetEvent(btnQuit.Get(), WhileAlive(this, &ScreenInGame::OnClickQuit));
    SetEvent(giftBox.Get(), WhileAlive(this, &ScreenInGame::OnClickGiftBox));
    SetEvent(btnCompanion.Get(), [self] {
        // A popup in front, or the moment after a win: the companion waits.
        if (self && self->IsInGame() && self->m_CompanionAction) self->m_CompanionAction();
    });
}

void ScreenInGame::OnClickRestart() {
    if (!IsInGame()) return;
    Push(TrackingEvent::ClickBtnReplay());
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam(Boxed(std::string("restart"))));
}

void ScreenInGame::OnClickSkip() {
    if (!IsInGame()) return;
    Push(TrackingEvent::ClickBtnSkip());
    engine::Ref<ScreenInGame> self(this);
    const int serial = m_LevelSerial;
    RewardAds::Request(*this, m_SkipAds, [self, serial] {
        // The board may have been won while the ad played: that level is over,
        // and a skip now would win it (and pay) a second time.
        if (!self || !self->IsSameLevelInPlay(serial)) return;
        PushRewardPos("skip");
        Push(TrackingEvent::RewardAdsSkip());
        EventController::RaiseEvent(EventList::GamePlay::LEVEL_SKIP, EventParam());
    });
}

void ScreenInGame::OnClickQuit() {
    if (!IsInGame()) return;
    // A dialog hidden without an answer leaves its subscription behind; one
    // answer must never run two quits.
    m_QuitSubscription.Dispose();
    engine::Ref<ScreenInGame> self(this);
    m_QuitSubscription = EventRxExtension::AddTo(
        EventRxExtension::Subscribe(
            EventRxExtension::Take(EventRx<std::string>::GetEvent(ScreenConfirmEvents::RESULT), 1),
            [self](const std::string& result) {
                if (self) self->OnQuitResult(result);
            }),
        &sceneObject());
    UIGroup* ui = UI();
    if (GamePlayGroup* gameplay = GamePlay(); gameplay && gameplay->IsDaily()) {
        if (ui && ui->ScreenConfirm())
            ui->ScreenConfirm()->Ask({"Leave Puzzle?", "Leave today's puzzle?\nYou can play it again.", "Yes", "No"});
    } else {
        Push(TrackingEvent::ClickBtnQuitBossLevel());
    }
    if (ui) ui->ShowScreen(ui->ScreenConfirm());
}

void ScreenInGame::OnQuitResult(const std::string& result) {
    GamePlayGroup* gameplay = GamePlay();
    if (gameplay && gameplay->IsDaily()) {
        if (result != ScreenConfirmEvents::YES) return;
        // Back to the level the daily was started from, which starts again as it was dealt.
        gameplay->dailyDay.reset();
        EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam(Boxed(std::string("quit_daily"))));
        return;
    }
    if (result == ScreenConfirmEvents::YES) {
        Push(TrackingEvent::ClickBtnQuitBossLevelYes());
        NextBossLevel();
        EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS, EventParam(Boxed(std::string("quit"))));
    } else {
        Push(TrackingEvent::ClickBtnQuitBossLevelNo());
    }
}

void ScreenInGame::NextBossLevel() {
    if (GamePlayGroup* gameplay = GamePlay()) gameplay->SetNextBossLevel();
}

// ====================================================================== skip

void ScreenInGame::ShowBtnSkipLevel() {
    if (!btnSkip) return;
    auto* rect = btnSkip->GetComponent<engine::RectTransform>();
    if (!rect || engine::Tweens::IsTweening(rect)) return;
    engine::Ref<engine::Button> button = btnSkip;
    engine::Ref<PositionSwitcherUI> switcher = btnSkipPosSwitcher;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.AppendCallback([button, switcher] {
        if (button) button->sceneObject().SetActive(true);
        if (switcher) switcher->SwitchPosition("HIDE", "SHOW");
    });
    // The nudge starts once the slide has landed: both move the same position,
    // and a nudge begun mid-slide would settle back where the slide was then.
    seq.AppendInterval(PositionSwitcherUI::MOVE_TIME + 0.1f);
    seq.Append(engine::UiTweens::PunchAnchorPos(*rect, PUNCH_LEFT, PUNCH_TIME, 10, 1));
    seq.SetId(rect).SetUpdate(true);
}

// ====================================================================== gift box

bool ScreenInGame::IsMaxGiftBox() const { return PlayerData()->giftBox.progress >= GIFT_BOX_MAX; }

void ScreenInGame::OnNewTubeComplete() {
    AddGiftBoxProgress();
    if (Game()->isHaveCombo)
        if (IComboCounter* combo = Combo()) combo->IncreaseCombo();
}

void ScreenInGame::AddGiftBoxProgress() {
    if (!giftBox || !giftBox->sceneObject().activeInHierarchy()) return;
    if (IsMaxGiftBox()) {
        ShowGiftBoxFull();
        return;
    }
    if (GamePlayGroup* gameplay = GamePlay())
        gameplay->SetPlayerData([](PlayerSecret& p) { p.giftBox.progress = std::min(GIFT_BOX_MAX, p.giftBox.progress + 1); });
    ShowGiftBoxProgress();
}

void ScreenInGame::ShowGiftBoxProgress() {
    const int p = PlayerData()->giftBox.progress;
    const bool claimable = p >= GIFT_BOX_MAX;
    if (giftBoxBarSwitcher) giftBoxBarSwitcher->SwitchState("NORMAL");
    if (giftBoxText) giftBoxText->text = std::to_string(std::max(0, GIFT_BOX_MAX - p));
    engine::Ref<ScreenInGame> self(this);
    auto done = [self, claimable] {
        if (!self) return;
        if (self->giftBox) self->giftBox->SetInteractable(claimable);
        if (self->giftBoxBarSwitcher) self->giftBoxBarSwitcher->SwitchState(claimable ? "FULL" : "NORMAL");
        if (claimable) self->ShowGiftAnimation();
    };
    if (!giftBoxBar) return done();
    giftBoxBar->ShowProgress((p - 1) / float(GIFT_BOX_MAX), p / float(GIFT_BOX_MAX)).OnComplete(done);
}

void ScreenInGame::ShowGiftBoxFull() {
    if (giftBox) giftBox->SetInteractable(true);
    if (giftBoxBarSwitcher) giftBoxBarSwitcher->SwitchState("FULL");
    if (giftBoxBar) {
        engine::Tweens::Kill(giftBoxBar.Get());
        giftBoxBar->SetProgress(1);
    }
    ShowGiftAnimation();
}

void ScreenInGame::ShowGiftAnimation() {
    engine::Tweens::Kill(TWEEN_GIFT_BOX);
    if (!giftBoxGraphic) return;
    giftBoxGraphic->anchoredPosition = {};
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.AppendInterval(0.5f);
    for (int i = 0; i < 3; ++i) seq.Append(engine::UiTweens::PunchAnchorPos(*giftBoxGraphic, {5, 5}, PUNCH_TIME, 10, 1));
    seq.AppendInterval(20.f);
    seq.SetLoops(-1).SetId(TWEEN_GIFT_BOX).SetUpdate(true).SetTarget(&sceneObject());
}

void ScreenInGame::OnClickGiftBox() {
    if (!IsInGame() || PlayerData()->giftBox.progress < GIFT_BOX_MAX) return;
    engine::Tweens::Kill(TWEEN_GIFT_BOX);
    if (giftBox) giftBox->SetInteractable(false);
    Push(TrackingEvent::ClickBtnGiftBox());
    if (UIGroup* ui = UI()) ui->ShowScreen(ui->ScreenGiftBox());
}

// ====================================================================== companion

void ScreenInGame::SetCompanionState() {
    auto p = PlayerData();
    const std::string mode = ModeOf(*p);
    const bool available = Game()->isHaveCompanion && mode != "SPECIAL" && mode != "DAILY";
    SetActive(btnCompanion.Get(), available);
    m_CompanionAction = nullptr;
    if (!available) return;
    if (btnCompanion) btnCompanion->SetInteractable(true);
    HideTextPanel(panelTextSleep.Get());
    HideTextPanel(panelTextPlay.Get());
    engine::Ref<ScreenInGame> self(this);
    auto state = [this](const char* name) {
        if (companionSwitcher) companionSwitcher->SwitchState(name);
        m_CompanionAwake = std::string_view(name) != "SLEEP";
        ShowCompanionLook();
    };
    const int bossLevel = p->bossMode.level;

    if (mode == "BOSS") {
        state(bossLevel == 1 ? "DISABLE" : "TO-NORMAL-LEVEL");
        if (btnCompanion) btnCompanion->SetInteractable(bossLevel != 1);
        m_CompanionAction = [self] {
            if (self) self->SwitchGameMode(false);
        };
        return;
    }
    const int level = p->GetLevelModePlayInfo("NORMAL").level;
    const int unlock = p->bossMode.levelUnlock;
    if (level < unlock) {
        const int left = unlock - level;
        LocalizationWrapper::TranslationPlural(textSleep.Get(), TEXT_SLEEP, TEXT_SLEEP_PLURAL, left);
        state("SLEEP");
        m_CompanionAction = [self] {
            if (!self) return;
            Push(TrackingEvent::ClickBtnSwitchMode());
            self->ShowTextPanel(self->panelTextSleep.Get());
        };
        return;
    }
    state("TO-BOSS-LEVEL");
    if (bossLevel <= 2 && bossLevel != m_LastBossLevelPlay) {
        m_LastBossLevelPlay = bossLevel;
        ShowTextPanel(panelTextPlay.Get());
    }
    m_CompanionAction = [self] {
        if (self) self->SwitchGameMode(true);
    };
}

void ScreenInGame::ShowCompanionLook() {
    if (companionIdle) companionIdle->Show(companionWorn, m_CompanionAwake);
}

void ScreenInGame::ShowTextPanel(engine::SceneObject* panel) {
    if (!panel) return;
    engine::Tweens::Kill(panel);
    panel->SetActive(true);
    engine::Ref<engine::SceneObject> target(panel);
    engine::Tweens::DelayedCall(TEXT_PANEL_TIME, [target] {
        if (target) target->SetActive(false);
    })
        .SetId(panel)
        .SetUpdate(true)
        .SetTarget(panel);
}

void ScreenInGame::HideTextPanel(engine::SceneObject* panel) {
    if (!panel) return;
    engine::Tweens::Kill(panel);
    panel->SetActive(false);
}

void ScreenInGame::SwitchGameMode(bool toBoss) {
    if (!IsInGame()) return;
    Push(TrackingEvent::ClickBtnSwitchMode());
    GamePlayGroup* gameplay = GamePlay();
    if (!gameplay) return;
    gameplay->SetPlayerData([toBoss](PlayerSecret& p) { p.gameMode = std::string(toBoss ? "BOSS" : "NORMAL"); });
    auto* screws = SSP();
    auto* balls = WSP();
    if (toBoss && screws) screws->isSwapGameMode = true;
    if (!toBoss && balls) balls->isSwapGameMode = true;
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam());

    // The new puzzle fades in, then looks at itself once: a swap may land on a finished board.
    std::vector<engine::SpriteRenderer*> renders;
    if (toBoss && screws) renders = screws->GetSpriteRenderers();
    if (!toBoss && balls) renders = balls->GetSpriteRenderers();
    engine::Ref<engine::Behaviour> board = toBoss ? engine::Ref<engine::Behaviour>(screws) : engine::Ref<engine::Behaviour>(balls);
    gameplay->RunTweenShowUp(renders).OnComplete([board, toBoss] {
        if (!board) return;
        if (toBoss) static_cast<SSP::ScrewSortPuzzle*>(board.Get())->CheckWin();
        else static_cast<WSP::WaterSortPuzzle*>(board.Get())->CheckWin();
    });
}

void ScreenInGame::Update() {
    // A press on the board or the booster bar puts the sleepy companion's words away.
    if (!panelTextSleep || !panelTextSleep->activeSelf() || !engine::Input::GetPointerDown()) return;
    auto* rect = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    engine::Vector2 point = canvas->ScreenToCanvas(engine::Input::pointerPosition());
    auto inside = [point](const engine::Ref<engine::RectTransform>& r) {
        if (!r) return false;
        engine::Rect box = r->worldRect();
        return point.x >= box.x && point.x <= box.x + box.width && point.y >= box.y && point.y <= box.y + box.height;
    };
    if (inside(gameView) || inside(bottomView)) HideTextPanel(panelTextSleep.Get());
}

void ScreenInGame::OnApplicationPause(bool paused) {
    if (!paused) m_SkipAds.Release();
}

void ScreenInGame::OnDestroy() {
    m_QuitSubscription.Dispose();
    m_TubeCompleteSubscription.Dispose();
    m_MoveSubscription.Dispose();
    m_UndoSubscription.Dispose();
    engine::Tweens::Kill(TWEEN_WAIT_SHOW_SKIP);
    engine::Tweens::Kill(TWEEN_GIFT_BOX);
}

// ====================================================================== play area

engine::RectTransform* ScreenInGame::CurrentGameView() const {
    if (gameViewScrew && !IsWspActive())
        if (auto* screws = Pool::Get<SSP::ScrewSortPuzzle>(); screws && screws->IsActive()) return gameViewScrew.Get();
    return gameView.Get();
}

engine::Vector2 ScreenInGame::GetGameViewSize() const {
    engine::RectTransform* view = CurrentGameView();
    if (!view) return {};
    engine::Vector2 size = view->size();
    if (size.x * size.x + size.y * size.y < 1e-10f) {
        engine::Canvas::ForceLayout();
        size = view->size();
    }
    return size;
}

engine::Vector2 ScreenInGame::GetGameViewCenter() const {
    engine::RectTransform* view = CurrentGameView();
    if (!view) return {};
    engine::Canvas* canvas = view->canvas();
    if (!canvas) return {};
    if (view->size().x <= 0) engine::Canvas::ForceLayout();
    engine::Vector3 world = canvas->CanvasToWorld(view->center());
    return {world.x, world.y};
}

} // namespace Kelvo
