#include "ui/UIController.h"

#include "core/Controllers.h"
#include "core/EventList.h"
#include "data/PlayerSecret.h"
#include "ui/UIGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace Kelvo {

void UIController::LocateController() { Controllers::Add<UIController>(this); }
bool UIController::IsActive() const { return sceneObject().activeInHierarchy(); }

void UIController::OnEventRaise(std::string_view gameEvent, EventParam) {
    using G = EventList::GamePlay;
    UIGroup* ui = UI();
    if (gameEvent == G::NEW_GAME_NORMAL || gameEvent == G::NEW_GAME_SPECIAL || gameEvent == G::NEW_GAME_BOSS ||
        gameEvent == G::NEW_GAME_DAILY) {
        if (!ui) return;
        ui->ShowScreen(ui->ScreenInGame());
        if (auto* inGame = ui->ScreenInGame()) inGame->SetLevel(PlayerData()->GetLevelModePlayInfo("NORMAL").level);
    } else if (gameEvent == G::SCENE_INIT || gameEvent == G::APPLY_AB_TEST) {
        if (!UIGroup::IsLocated || !ui) return;
        if (auto* inGame = ui->ScreenInGame()) inGame->SetAbVersion();
    } else if (gameEvent == G::LEVEL_LOSE) {
        if (ui) ui->ShowScreen(ui->ScreenLevelLose());
    } else if (gameEvent == G::LEVEL_WIN) {
        // Real time: the win screen comes even while the game's clock is stopped.
        engine::Tweens::DelayedCall(WIN_SCREEN_DELAY, &UIController::ShowWinScreen)
            .SetId(WIN_SCREEN_TWEEN)
            .SetUpdate(true)
            .SetTarget(this);
    }
}

void UIController::ShowWinScreen() {
    UIGroup* group = UI();
    if (!group) return;
    if (auto* win = group->ScreenLevelWin()) {
        win->numberGoldAdd = WIN_GOLD;
        group->ShowScreen(win);
    }
}

void UIController::OnApplicationPause(bool paused) {
    if (paused) PayWinBeforeLeaving();
}

void UIController::OnApplicationQuit() { PayWinBeforeLeaving(); }

void UIController::PayWinBeforeLeaving() {
    // The win has moved the level on already; its screen comes now so that it can pay.
    engine::Tweens::Complete(WIN_SCREEN_TWEEN);
    if (UIGroup* group = UI())
        if (auto* win = group->ScreenLevelWin()) win->PayBeforeLeaving();
}

} // namespace Kelvo
