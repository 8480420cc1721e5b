// The screen framework over the real UI tree of the game scene.
#include "support/TestWorld.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "ui/BannerAdsUI.h"
#include "ui/BasePopup.h"
#include "ui/ButtonAdsNumber.h"
#include "ui/EffectUI.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"
#include "ui/UIScene.h"
#include "ui/UiBuild.h"

#include "engine/core/BoxCollider2D.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// Counts the four events of a screen's life. The listeners hold this object's address, so after
// Watch it must neither move nor be copied, and it has to live as long as the screen can still
// fire.
struct Counter {
    int show = 0, hide = 0, showDone = 0, hideDone = 0;
    void Watch(ScreenUI* s) {
        s->onShow.AddListener([this] { ++show; });
        s->onHide.AddListener([this] { ++hide; });
        s->onShowDone.AddListener([this] { ++showDone; });
        s->onHideDone.AddListener([this] { ++hideDone; });
    }
};

/// The game scene's UI with its controller under an event controller, and a gameplay group.
struct ScreenFixture : ::testing::Test {
    TestWorld world;
    UIGroup* ui = nullptr;
    GamePlayGroup* gameplay = nullptr;

    void SetUp() override {
        // Starts from an empty pool, so the lookups below cannot find objects of an earlier test.
        Pool::ClearAll();
        // Only registers the builder; the objects are made when LoadScene runs it. The controller
        // hangs beneath the event controller, which passes it the events raised in the tests.
        engine::SceneManager::Register("UiTest", [](engine::Scene&) {
            auto* root = engine::SceneObject::Create("EventController");
            root->AddComponent<EventController>();
            engine::SceneObject::Create("UIController", &root->transform())->AddComponent<UIController>();
            engine::SceneObject::Create("GamePlayGroup")->AddComponent<GamePlayGroup>();
            // An orthographic size of 10 is half the height of the view, so world point (0, 0)
            // used for board taps lies in the middle of the screen.
            engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 10;
            UIScene::Build();
        });
        engine::SceneManager::LoadScene("UiTest");
        world.StepFrames(2);
        // Called once the scene has had two frames to start up and before the groups are read and
        // checked.
        EventController::LocateGroup();
        ui = Pool::Get<UIGroup>();
        gameplay = Pool::Get<GamePlayGroup>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(gameplay, nullptr);
        ASSERT_TRUE(UIGroup::IsLocated);
    }
};

} // namespace

// Follows rank, focus and pause through one popup. Ranks count the screens showing: the game gets
// 1 and the settings above it 2. The game counts as running only while the in-game screen has
// focus.
TEST_F(ScreenFixture, APopupOverTheGameTakesRankTwoAndGivesFocusBackWhenItHasHidden) {
    auto* inGame = ui->ScreenInGame();
    auto* setting = ui->ScreenSetting();
    ASSERT_NE(inGame, nullptr);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(ui->CountScreenShowing(), 0);

    ui->ShowScreen(inGame);
    EXPECT_EQ(inGame->ShowOrder, 1);
    EXPECT_TRUE(gameplay->IsInGame());
    EXPECT_FALSE(ui->IsPauseGame());

    ui->ShowScreen(setting);
    EXPECT_EQ(setting->ShowOrder, 2);
    EXPECT_TRUE(setting->IsFocus);
    EXPECT_FALSE(inGame->IsFocus);
    EXPECT_FALSE(gameplay->IsInGame());
    EXPECT_TRUE(ui->IsPauseGame());

    ui->HideScreen(setting, true);
    // The rank drops to 0 at once, while the object stays active until its effect is over. Code
    // that asks whether a screen is gone gets different answers from the two in between.
    EXPECT_EQ(setting->ShowOrder, 0);
    EXPECT_TRUE(setting->sceneObject().activeSelf()) << "the hide effect still runs";
    EXPECT_FALSE(inGame->IsFocus) << "focus comes back only when the hide effect ends";
    // Long enough for the hide effect, whose end switches the object off and hands focus back.
    world.Step(0.4);
    EXPECT_FALSE(setting->sceneObject().activeSelf());
    EXPECT_TRUE(inGame->IsFocus);
    EXPECT_TRUE(gameplay->IsInGame());
    EXPECT_EQ(ui->CountScreenShowing(), 1);

    ui->HideScreen(setting, true); // already hidden: nothing, not even the rank
    // The 7 is a marker no showing would give. Hiding a screen that is already hidden must return
    // before it resets the rank, or this would read 0.
    setting->ShowOrder = 7;
    ui->HideScreen(setting, false);
    EXPECT_EQ(setting->ShowOrder, 7);
}

TEST_F(ScreenFixture, ShowingAHideAllScreenAgainSwitchesItOffAndOnAndReplaysItsEffect) {
    auto* shop = ui->ScreenShop();
    auto* setting = ui->ScreenSetting();
    // Set by hand so the test holds whatever the scene's own setting is. With it, showing the shop
    // hides the others first.
    shop->isHideAllOtherScreen = true;
    Counter c;
    c.Watch(shop);
    ui->ShowScreen(setting);
    ui->ShowScreen(shop);
    EXPECT_FALSE(setting->IsShow) << "every other screen goes";
    EXPECT_FALSE(setting->sceneObject().activeSelf()) << "without its effect";
    world.Step(0.5);
    auto& rect = *shop->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect.anchoredPosition.x, 0, 1e-3);
    EXPECT_EQ(c.showDone, 1);

    ui->ShowScreen(shop);
    EXPECT_TRUE(shop->IsShow);
    EXPECT_EQ(c.show, 2) << "switched off instantly, then shown again: onShow fires again";
    // The first show gives one onShow. The second adds an instant hide with its done event and
    // then another onShow, hence 2, 1 and 1.
    EXPECT_EQ(c.hide, 1);
    EXPECT_EQ(c.hideDone, 1);
    // One frame into the replayed effect the screen is still far to the right. Had the effect been
    // skipped, it would already rest at 0.
    world.StepFrames(1);
    EXPECT_GT(rect.anchoredPosition.x, 100) << "it slides in from the right again";
    world.Step(0.5);
    EXPECT_NEAR(rect.anchoredPosition.x, 0, 1e-3);
    // The rank is 1 again and not 2, because the shop itself was hidden before its rank was given.
    EXPECT_EQ(shop->ShowOrder, 1);
}

// Builds two screens of equal rank. A new screen gets the number showing plus one: confirm takes
// 2, the gift box leaves, and setting takes 2 as well.
TEST_F(ScreenFixture, EqualRanksGoToTheScreenEarlierInTheHierarchy) {
    auto* giftBox = ui->ScreenGiftBox();
    auto* confirm = ui->ScreenConfirm(); // late in the list
    auto* setting = ui->ScreenSetting(); // early in the list
    auto* boss = ui->ScreenBossLevel();
    ui->ShowScreen(giftBox);  // 1
    ui->ShowScreen(confirm);  // 2
    ui->HideScreen(giftBox, false);
    ui->ShowScreen(setting);  // 2 again: two showing
    EXPECT_EQ(confirm->ShowOrder, 2);
    EXPECT_EQ(setting->ShowOrder, 2);
    ui->ShowScreen(boss);     // 3
    ui->HideScreen(boss, true);
    // When the boss screen's effect ends, focus goes to the highest rank left. Both candidates
    // hold 2, and setting wins the tie.
    world.Step(0.5);
    EXPECT_TRUE(setting->IsFocus);
    EXPECT_FALSE(confirm->IsFocus);
}

TEST_F(ScreenFixture, ABonusLevelOfferedFromTheWinScreenTakesTheTapsOnItsPlayButton) {
    // The win screen stacks above the offers; left up, it took the taps meant for Play.
    struct Offer {
        ScreenUI* screen;
        engine::Button* play;
    };
    // Both offers go through the same steps. Each pass puts up the game and the win screen anew,
    // as the last one ended with everything hidden.
    for (Offer offer : {Offer{ui->ScreenBossLevel(), ui->ScreenBossLevel()->btnPlay.Get()},
                        Offer{ui->ScreenSpecialLevel(), ui->ScreenSpecialLevel()->btnPlay.Get()}}) {
        SCOPED_TRACE(offer.screen->sceneObject().name);
        ASSERT_NE(offer.play, nullptr);
        ui->ShowScreen(ui->ScreenInGame());
        ui->ShowScreen(ui->ScreenLevelWin());
        world.Step(0.5);
        ui->ShowScreen(offer.screen);
        world.Step(0.5);
        EXPECT_FALSE(ui->ScreenLevelWin()->IsShow);
        EXPECT_FALSE(ui->ScreenLevelWin()->sceneObject().activeSelf());

        engine::Button* play = offer.play;
        auto* rect = play->GetComponent<engine::RectTransform>();
        // The layout has to be settled before the button's centre is read, or the point could come
        // from old positions.
        engine::Canvas::ForceLayout();
        const engine::Vector2 at = rect->canvas()->CanvasToScreen(rect->center());
        // Pick returns the topmost object at a screen point. Getting the button itself proves that
        // nothing lies over it, which a direct call to its click event would not show.
        EXPECT_EQ(engine::EventSystem::current()->Pick(at), &play->sceneObject());
        ui->HideAllScreens();
    }
}

// Unlike an offer, the shop leaves the win screen showing underneath. It must still lie on top, so
// that its Back button takes the tap, and give focus back when it closes.
TEST_F(ScreenFixture, TheShopOpenedFromTheWinScreenLiesOverItAndLeavesItThereOnBack) {
    ui->ShowScreen(ui->ScreenInGame());
    ui->ShowScreen(ui->ScreenLevelWin());
    world.Step(0.5);
    world.Click(ui->ScreenLevelWin()->btnShop.Get());
    world.Step(0.5);
    ASSERT_TRUE(ui->ScreenShop()->IsShow);
    engine::Button* back = ui->ScreenShop()->btnBack.Get();
    auto* rect = back->GetComponent<engine::RectTransform>();
    engine::Canvas::ForceLayout();
    EXPECT_EQ(engine::EventSystem::current()->Pick(rect->canvas()->CanvasToScreen(rect->center())), &back->sceneObject());
    world.Click(back);
    world.Step(0.5);
    EXPECT_FALSE(ui->ScreenShop()->IsShow);
    EXPECT_TRUE(ui->ScreenLevelWin()->IsShow);
    EXPECT_TRUE(ui->ScreenLevelWin()->IsFocus);
}

TEST_F(ScreenFixture, TheControllerOpensScreensAndTheWinScreenComesHalfASecondLaterEvenWithTimeStopped) {
    // Sets the normal level before a special game is started, so the in-game screen can show 23
    // only by reading the normal mode's record.
    Pool::Get<PlayerSecret>()->GetLevelModePlayInfo("NORMAL").level = 23;
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME_SPECIAL);
    EXPECT_TRUE(ui->ScreenInGame()->IsShow);
    EXPECT_EQ(ui->ScreenInGame()->level(), 23) << "the normal-mode level for every mode";

    ASSERT_NE(ui->ScreenInGame()->btnUndo, nullptr);
    // Emptied so that a new binding can be seen: the handler can be there afterwards only if the
    // event has set it again.
    ui->ScreenInGame()->btnUndo->onWatchAds = nullptr;
    EventController::RaiseEvent(EventList::GamePlay::APPLY_AB_TEST);
    EXPECT_TRUE(ui->ScreenInGame()->btnUndo->onWatchAds) << "the boosters are bound again";

    // With the time scale at 0, a delay in scaled time would never end. The win screen must be
    // absent at 0.45 seconds and present at 0.55, so its half second runs on real time.
    engine::Time::timeScale = 0;
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    world.Step(0.45);
    EXPECT_FALSE(ui->ScreenLevelWin()->IsShow);
    world.Step(0.1);
    EXPECT_TRUE(ui->ScreenLevelWin()->IsShow);
    EXPECT_EQ(ui->ScreenLevelWin()->numberGoldAdd, 10);
    EXPECT_TRUE(gameplay->IsWin());
    // The scale is global and would freeze the effects of whatever runs next.
    engine::Time::timeScale = 1;

    EventController::RaiseEvent(EventList::GamePlay::LEVEL_LOSE);
    EXPECT_TRUE(ui->ScreenLevelLose()->IsShow);
}

// Both notices share one toast and one timer. The second is asked for at 0.6 seconds, and the
// toast must still be gone at 1.25 seconds, counted from the first.
TEST_F(ScreenFixture, ASecondNoticeWhileOneIsShowingIsDroppedAndDoesNotRestartIt) {
    auto* toasts = Pool::Get<ToastGroup>();
    ASSERT_NE(toasts, nullptr);
    ToastNotify* toast = toasts->Notify();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->IsShowing()) << "the group hides its toasts when it registers";

    toast->ShowAdsNotReady();
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(toast->TxtContent->text, "The Ads is not ready.\nPlease check the internet connection");
    world.Step(0.6);
    auto* group = toast->GetComponent<engine::CanvasGroup>();
    EXPECT_NEAR(group->alpha, 1, 1e-3);
    EXPECT_GT(toast->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0) << "it has risen";

    toast->SetContent("other").Show();
    // Read right after the call, with no frame in between: a restarted fade would already have put
    // the alpha back near 0.
    EXPECT_NEAR(group->alpha, 1, 1e-3) << "not faded in again";
    world.Step(0.65); // 1.25 s after the first notice
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_FALSE(toast->sceneObject().activeSelf());
}

TEST_F(ScreenFixture, TheBannerPlaceholderClampsItsHeight) {
    // The argument includes inactive objects, so the banner is found even when it is switched off.
    // It is activated next so that the layout takes it into account.
    auto* banner = engine::FindFirstObjectOfType<BannerAdsUI>(true);
    ASSERT_NE(banner, nullptr);
    banner->sceneObject().SetActive(true);
    auto* rect = banner->GetComponent<engine::RectTransform>();
    auto* element = banner->GetComponent<engine::LayoutElement>();
    // Pairs of the height asked for and the height given. The limits are 100 and 400: 50 is
    // raised, 1000 is cut and 250 passes unchanged.
    for (auto [asked, got] : {std::pair{50.f, 100.f}, {1000.f, 400.f}, {250.f, 250.f}}) {
        SCOPED_TRACE(asked);
        banner->SetSize(asked);
        engine::Canvas::ForceLayout();
        EXPECT_NEAR(rect->worldRect().height, got, 1e-3);
        EXPECT_NEAR(rect->worldRect().width, ui->canvas->size().x, 1e-3) << "the width stays";
        // The minimum height follows the clamped value and not the one asked for, so a parent
        // layout reserves what is really drawn.
        EXPECT_NEAR(element->minHeight, got, 1e-3);
    }
}

namespace {
// Counts the presses that reach its object, which shows whether a screen above lets a tap through
// to the board.
struct BoardProbe : engine::Behaviour {
    int taps = 0;
    void OnPointerDown() override { ++taps; }
};
} // namespace

TEST_F(ScreenFixture, APopupsDimmerKeepsTheBoardBeneathStill) {
    auto* board = engine::SceneObject::Create("Board");
    // A square of 4 around the origin, so a tap at (0, 0) hits it unless a screen takes it first.
    board->AddComponent<engine::BoxCollider2D>()->size = {4, 4};
    auto* probe = board->AddComponent<BoardProbe>();
    ui->ShowScreen(ui->ScreenInGame());
    world.TapWorld(0, 0);
    EXPECT_EQ(probe->taps, 1) << "the in-game screen lets taps through to the board";
    ui->ShowScreen(ui->ScreenConfirm());
    world.Step(0.4);
    world.TapWorld(0, 0);
    // Still 1: the popup took the tap even though it fell on no button.
    EXPECT_EQ(probe->taps, 1);
    ui->HideScreen(ui->ScreenConfirm(), true);
    // The dimmer stays up until the hide effect ends, so the board can be tapped again only after
    // this wait.
    world.Step(0.4);
    world.TapWorld(0, 0);
    EXPECT_EQ(probe->taps, 2);
}

namespace {
// Gives tests a way into the base screen's list of buttons that vanish when clicked. The test
// fills it before the first show.
class HideOnClickScreen : public ScreenUI {
public:
    void AddHideOnClick(engine::Button* b) { listButtonHideOnClick.emplace_back(b); }
};

struct Popup {
    BasePopup* popup;
    Counter events;
};

// Builds a bare popup and connects by hand the parts BasePopup works with: close button, dimmer
// and main panel. The flag chooses between an animated popup and one that opens and closes within
// the call.
BasePopup* MakePopup(engine::SceneObject* canvas, bool anim) {
    auto* o = UiBuild::Node("Popup", canvas, false);
    auto parts = UiBuild::PopupFrame(o, "Test", {800, 800});
    auto* popup = o->AddComponent<BasePopup>();
    popup->btnClose = parts.close;
    popup->blackPanel = parts.black;
    popup->mainPanel = parts.main;
    popup->isHaveAnim = anim;
    return popup;
}
} // namespace

// No frame is stepped anywhere in this test, so each event and each change of state must happen
// inside Show or Hide.
TEST_F(ScreenFixture, APopupWithoutAnimationOpensAndClosesAtOnce) {
    BasePopup* popup = MakePopup(&ui->sceneObject(), false);
    Counter c;
    c.Watch(popup);
    // The dimmer is optional: with this off, the popup is open while its black panel stays
    // inactive.
    popup->isShowBlackPanel = false;
    popup->Show();
    EXPECT_EQ(c.showDone, 1) << "done fires before Show returns";
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    EXPECT_FALSE(popup->blackPanel->activeSelf());
    popup->Hide();
    EXPECT_EQ(c.hideDone, 1);
    EXPECT_FALSE(popup->sceneObject().activeSelf());
    EXPECT_EQ(c.show, 1);
    EXPECT_EQ(c.hide, 1);
}

TEST_F(ScreenFixture, AnAnimatedPopupPopsInAndItsCloseButtonHidesIt) {
    BasePopup* popup = MakePopup(&ui->sceneObject(), true);
    world.StepFrames(1); // its start binds the close button
    Counter c;
    c.Watch(popup);
    popup->Show();
    EXPECT_EQ(c.showDone, 0);
    // The panel starts at scale 0 within Show itself, so it never flashes at full size, and grows
    // to 1 before onShowDone fires.
    EXPECT_EQ(popup->mainPanel->transform().localScale.x, 0);
    world.Step(0.35);
    EXPECT_EQ(c.showDone, 1);
    EXPECT_NEAR(popup->mainPanel->transform().localScale.x, 1, 1e-4);
    EXPECT_TRUE(popup->blackPanel->activeSelf());

    world.Click(popup->btnClose.Get());
    // The state changes with the click, while the object goes inactive and onHideDone fires only
    // after the effect.
    EXPECT_FALSE(popup->IsShow);
    world.Step(0.35);
    EXPECT_EQ(c.hideDone, 1);
    EXPECT_FALSE(popup->sceneObject().activeSelf());
}

TEST_F(ScreenFixture, AHideOnClickButtonGoesOnItsClickAndComesBackWithTheScreen) {
    auto* o = UiBuild::Node("Custom", &ui->sceneObject(), false);
    auto* screen = o->AddComponent<HideOnClickScreen>();
    engine::Button* button = UiBuild::Button(o, "Once", "Button.Primary", "Once");
    // The button gets a place and size in the middle of the canvas, because world.Click needs
    // somewhere to hit.
    UiBuild::Rect(&button->sceneObject()).Place({0.5f, 0.5f}, {400, 160});
    screen->AddHideOnClick(button);
    int clicks = 0;
    screen->SetEvent(button, [&] { ++clicks; });
    screen->Show();
    // One click does both jobs: it runs the bound action and then leaves the button inactive until
    // the screen is shown again.
    world.Click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->sceneObject().activeSelf());
    screen->Hide();
    screen->Show();
    EXPECT_TRUE(button->sceneObject().activeSelf());

    screen->SetEvent(nullptr, [&] { ++clicks; }); // nothing to bind: nothing happens
    // Binding an empty action replaces the counting one and keeps the hide listener. So the next
    // click leaves the count at 1 and still hides the button.
    screen->SetEvent(button, nullptr);
    world.Click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->onClick.ListenerCount(), 2) << "the hide listener and an empty action";
    EXPECT_FALSE(button->sceneObject().activeSelf());
}

TEST_F(ScreenFixture, EffectsFadeSlideAndFinishWithTheirCallbacks) {
    auto* o = UiBuild::Node("Faded", &ui->sceneObject(), false);
    // Two effects sit on one object, one for each direction. This one keeps its default action,
    // which is SHOW, as its tween id below confirms.
    auto* show = o->AddComponent<EffectUI>();
    show->effect = EffectUI::EffectType::GROUP_CANVAS_FADE;
    show->time = 0.3f;
    auto* hide = o->AddComponent<EffectUI>();
    hide->action = EffectUI::ActionType::HIDE;
    hide->effect = EffectUI::EffectType::GROUP_CANVAS_FADE;
    hide->time = 0.3f;
    EXPECT_EQ(show->TweenIdText(), "EffectUI_SHOW" + std::to_string(o->GetInstanceID()));

    std::vector<bool> done;
    EffectUI::DoShowHide(o, true, [&](bool shown) { done.push_back(shown); });
    EXPECT_TRUE(o->activeSelf());
    auto* group = o->GetComponent<engine::CanvasGroup>();
    EXPECT_NEAR(group->alpha, 0, 1e-4);
    // Half of the 0.3 second fade, so the alpha must be between the ends. The wide margins leave
    // room for the easing curve and the frame steps.
    world.Step(0.15);
    EXPECT_GT(group->alpha, 0.05f);
    EXPECT_LT(group->alpha, 0.95f);
    world.Step(0.2);
    EXPECT_NEAR(group->alpha, 1, 1e-4);
    EXPECT_EQ(done, std::vector<bool>{true});

    EffectUI::DoShowHide(o, false, [&](bool shown) { done.push_back(shown); });
    world.Step(0.1);
    // Comes 0.1 seconds into a hide of 0.3. The show has to cancel it, callback included: the list
    // gains one more true and never a false.
    EffectUI::DoShowHide(o, true, [&](bool shown) { done.push_back(shown); }); // back before the hide ended
    world.Step(0.5);
    EXPECT_TRUE(o->activeSelf()) << "the interrupted hide does not switch it off afterwards";
    EXPECT_EQ(done, (std::vector<bool>{true, true}));

    // A node without any EffectUI: it is switched and its callback called within the same call, so
    // callers need no special case.
    auto* plain = UiBuild::Node("Plain", &ui->sceneObject(), false);
    EffectUI::DoShowHide(plain, true, [&](bool shown) { done.push_back(shown); });
    EXPECT_TRUE(plain->activeSelf()) << "no effect: at once, and done at once";
    EXPECT_EQ(done.size(), 3u);
}
