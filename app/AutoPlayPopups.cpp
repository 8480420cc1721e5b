#include "AutoPlayPopups.h"

#include "core/Controllers.h"
#include "core/Pool.h"
#include "data/PlayerSecret.h"
#include "game/GamePlayGroup.h"
#include "game/flow/GameController.h"
#include "ui/UIGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include <iostream>

namespace kelvo::cli {
namespace {

constexpr double LOOK_SECONDS = 0.6;
constexpr double RETRY_SECONDS = 3;

bool Usable(const engine::Button* b) { return b && b->sceneObject().activeInHierarchy() && b->interactable(); }

/// The showing screen with the highest rank.
Kelvo::ScreenUI* Front(Kelvo::UIGroup& ui) {
    Kelvo::ScreenUI* front = nullptr;
    for (auto& s : ui.ListScreen())
        if (s && s->IsShow && s->sceneObject().activeInHierarchy() && (!front || s->ShowOrder > front->ShowOrder))
            front = s.Get();
    return front;
}

bool Tap(const PopupHands& hands, const engine::Button* button, const char* what) {
    hands.wait(LOOK_SECONDS);
    if (!Usable(button)) return true; // it went while we looked; look again
    std::cerr << "autoplay: " << what << "\n";
    hands.click(button);
    return true;
}

} // namespace

bool PlayPopups(Kelvo::UIGroup& ui, const PopupHands& hands) {
    using namespace Kelvo;
    ScreenUI* front = Front(ui);
    if (!front) return false;
    if (auto* boss = dynamic_cast<ScreenBossLevel*>(front))
        return Usable(boss->btnPlay.Get()) ? Tap(hands, boss->btnPlay.Get(), "playing the bonus level offered") : false;
    if (auto* special = dynamic_cast<ScreenSpecialLevel*>(front))
        return Usable(special->btnPlay.Get()) ? Tap(hands, special->btnPlay.Get(), "playing the special level offered")
                                              : false;
    if (auto* gift = dynamic_cast<ScreenGiftBox*>(front)) {
        if (Usable(gift->btnClaimNormal.Get())) return Tap(hands, gift->btnClaimNormal.Get(), "taking the gift");
        // Paid: the coins are flying and the box closes itself.
        hands.wait(0.1);
        return true;
    }
    ScreenInGame* inGame = ui.ScreenInGame();
    GamePlayGroup* gameplay = Pool::Get<GamePlayGroup>();
    if (front != inGame || !gameplay || !gameplay->IsInGame() || gameplay->IsWin()) return false;
    // Between a won level and the next the screen is in front again, but the box would only flash open and shut.
    auto* game = Controllers::Get<GameController>();
    if (!game || !game->IsLevelRunning()) return false;
    if (Pool::Get<PlayerSecret>()->giftBox.progress < ScreenInGame::GIFT_BOX_MAX || !Usable(inGame->giftBox.Get()))
        return false;
    // A tap that opened nothing (the box was busy) is tried again a little later, between moves.
    static double s_LastTry = -1e9;
    const double now = engine::Time::unscaledTime;
    if (now >= s_LastTry && now - s_LastTry < RETRY_SECONDS) return false;
    s_LastTry = now;
    return Tap(hands, inGame->giftBox.Get(), "opening the full gift box");
}

} // namespace kelvo::cli
