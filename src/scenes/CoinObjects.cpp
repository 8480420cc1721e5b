#include "scenes/CoinObjects.h"

#include "art/CoinArt.h"
#include "effects/EffectCoinGroup.h"
#include "effects/EffectCoinSetup.h"
#include "effects/PlayerGoldUI.h"
#include "ui/Screens.h"
#include "ui/UIGroup.h"
#include "ui/UiBuild.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kelvo::Scenes {
namespace {
using UiBuild::Node;
using UiBuild::Rect;

constexpr float COIN_SIZE = 96;

engine::Image* CoinImage(engine::SceneObject* o, const std::shared_ptr<engine::Sprite>& sprite) {
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    return img;
}

/// The gold pill in the top-left corner, its coin sticking out on the left. Returns the coin.
engine::RectTransform* BuildGoldCounter(engine::SceneObject* screen, const std::shared_ptr<engine::Sprite>& coin) {
    auto* counter = Node("GoldCounter", screen);
    // Narrow enough to leave the middle of the top edge to the level caption.
    Rect(counter).Place({0, 1}, {200, 88}, {84, -54}, {0, 1});
    UiBuild::Panel(counter, "Panel.Counter");
    auto* icon = Node("Icon", counter);
    Rect(icon).Place({0, 0.5f}, {108, 108}, {4, 0});
    CoinImage(icon, coin);
    auto* text = UiBuild::Label(counter, "TextGold", "0", "Text.Counter");
    Rect(&text->sceneObject()).Stretch(60, 4, 18, 0);
    text->wrap = false;
    text->bestFit = true;
    counter->AddComponent<PlayerGoldUI>()->textGold = text;
    return &Rect(icon);
}

} // namespace

void BuildCoinEffect(UIGroup& ui) {
    engine::SceneObject* root = &ui.sceneObject();
    auto coin = Art::CoinArt::Coin();
    engine::UiIcons::Register("coin", coin);

    // Over every screen, under the toasts.
    auto* layer = Node("EffectCoinGroup", root);
    for (auto& child : root->children())
        if (child->name == "ToastGroup") {
            layer->transform().SetSiblingIndex(child->transform().GetSiblingIndex());
            break;
        }
    auto* coinTemplate = Node("Coin", layer, false);
    Rect(coinTemplate).Place({0, 0}, {COIN_SIZE, COIN_SIZE});
    CoinImage(coinTemplate, coin);
    auto* group = layer->AddComponent<EffectCoinGroup>();
    group->coinTemplate = coinTemplate;

    auto* inGame = root->GetComponentInChildren<ScreenInGame>(true);
    if (!inGame) {
        engine::Log::Error("Coins: the UI has no in-game screen for the gold counter");
        return;
    }
    engine::SceneObject* screen = &inGame->sceneObject();
    auto* path = screen->AddComponent<EffectCoinSetup>();
    // Payouts of a level burst out over the middle of the board.
    auto* from = Node("CoinFrom", screen);
    Rect(from).Place({0.5f, 0.5f}, {COIN_SIZE, COIN_SIZE}, {0, 120});
    path->coinMoveFrom = &Rect(from);
    path->coinMoveTo = BuildGoldCounter(screen, coin);
}

} // namespace Kelvo::Scenes
