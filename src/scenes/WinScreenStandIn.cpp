/*
 * Wires a win screen's two buttons to one payout. Build finds or creates the buttons, and Start
 * binds both to OnContinue, which hides the screen, adds the gold to the player data and asks for
 * a new game after the coin flight or a plain delay. Start also hooks the screen's show event,
 * which rearms the once-only flag.
 */
#include "scenes/WinScreenStandIn.h"

#include "core/EventController.h"
#include "core/EventList.h"
#include "data/PlayerSecret.h"
#include "effects/EffectCoinSetup.h"
#include "game/GamePlayGroup.h"
#include "ui/Screens.h"
#include "ui/UIGroup.h"
#include "ui/UiBuild.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Kelvo::Scenes {

namespace {
// Looks at direct children only and returns the first match. A null parent gives null, so Build
// can chain lookups without checking each step.
engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (const auto& c : parent->children())
        if (c->name == name) return c.get();
    return nullptr;
}

void RaiseNewGame() { EventController::RaiseEvent(EventList::GamePlay::NEW_GAME); }
} // namespace

WinScreenStandIn* WinScreenStandIn::Build(ScreenLevelWin& screen) {
    engine::SceneObject* root = &screen.sceneObject();
    auto* standIn = root->AddComponent<WinScreenStandIn>();
    engine::SceneObject* main = Child(root, "MainPanel");
    engine::SceneObject* body = Child(main, "Body");
    if (body) {
        engine::Button* button = UiBuild::Button(body, "BtnContinue", "Button.Primary", "Continue");
        UiBuild::Rect(&button->sceneObject()).Place({0.5f, 0.f}, {560, 170}, {0, 60});
        standIn->btnContinue = button;
    }
    if (engine::SceneObject* close = Child(main, "BtnClose")) standIn->btnClose = close->GetComponent<engine::Button>();
    return standIn;
}

void WinScreenStandIn::Start() {
    if (m_Bound) return;
    m_Bound = true;
    engine::Ref<WinScreenStandIn> self(this);
    auto press = [self] {
        if (self) self->OnContinue();
    };
    if (btnContinue) btnContinue->onClick.AddListener(press);
    if (btnClose) btnClose->onClick.AddListener(press);
    if (auto* screen = GetComponent<ScreenLevelWin>())
        screen->onShow.AddListener([self] {
            if (self) self->m_Continued = false;
        });
}

void WinScreenStandIn::OnContinue() {
    // Both buttons lead here, so a second press must not pay twice; the next onShow clears the
    // flag.
    if (m_Continued) return;
    m_Continued = true;
    auto* screen = GetComponent<ScreenLevelWin>();
    const int gold = screen ? screen->numberGoldAdd : 0;
    UIGroup* ui = UI();
    if (ui && screen) ui->HideScreen(screen, true);
    GamePlayGroup* gameplay = GamePlay();
    // The gold is credited before the coins fly, so the balance does not depend on the animation.
    // With no gold or no coin effect, the delayed call at the end asks for the next game instead.
    if (gameplay && gold > 0) gameplay->SetPlayerData([gold](PlayerSecret& p) { p.gold = SaturatingAdd(p.gold, gold); });
    ScreenInGame* inGame = ui ? ui->ScreenInGame() : nullptr;
    EffectCoinSetup* coins = inGame ? inGame->GetComponent<EffectCoinSetup>() : nullptr;
    if (coins && gold > 0) {
        engine::Sequence fly = coins->ShowAddGold(gold);
        fly.AppendInterval(nextGameDelay).AppendCallback(RaiseNewGame);
        return;
    }
    engine::Tweens::DelayedCall(nextGameDelay, RaiseNewGame).SetUpdate(true);
}

} // namespace Kelvo::Scenes
