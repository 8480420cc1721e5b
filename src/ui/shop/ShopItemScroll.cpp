#include "ui/shop/ShopItemScroll.h"

#include "core/LocalizationWrapper.h"

#include "data/PlayerSecret.h"
#include "ui/ProgressBarUI.h"
#include "ui/StateSwitcherUI.h"
#include "ui/shop/ShopRules.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <fmt/format.h>

namespace Kelvo {
namespace {

std::shared_ptr<engine::Sprite> CroppedSprite(const std::shared_ptr<engine::Texture>& texture, float aspect) {
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    if (aspect <= 0 || w <= 0 || h <= 0) return engine::Sprite::Create(texture);
    engine::Rect rect{0, 0, w, h};
    if (w / h < aspect) {
        rect.height = w / aspect;
        rect.y = (h - rect.height) * 0.5f;
    } else {
        rect.width = h * aspect;
        rect.x = (w - rect.width) * 0.5f;
    }
    return engine::Sprite::Create(texture, rect);
}

} // namespace

void ShopItemScroll::SwitchState(const std::string& state) {
    m_State = state;
    if (stateSwitcher) stateSwitcher->SwitchState(state);
}

void ShopItemScroll::ShowItemData(ShopItemScrollData& data) {
    data.view = this;
    auto player = PlayerData();
    const int adsCount = player ? ShopRules::RecordOf(*player, data.itemType).GetAdsCount(data.name) : 0;
    const int level = player ? player->GetLevelModePlayInfo("NORMAL").level : 1;
    const int remaining = ShopRules::RemainingAds(data, adsCount);

    sceneObject().name = "ShopItem_" + data.name;
    SwitchState(ShopRules::ViewState(data, level, adsCount));

    if (imageItem) {
        imageItem->sprite = data.icon ? CroppedSprite(data.icon, imageAspect) : nullptr;
        imageItem->SetEnabled(data.icon != nullptr);
    }
    if (textPriceGold) textPriceGold->text = fmt::format("{0} {1}", textGoldSprite, data.goldUnlock);
    if (textPriceAds) textPriceAds->text = fmt::format("{0} {1}", textAdsSprite, remaining);
    LocalizationWrapper::Translation(textLevelUnlock.Get(), "Level {level}", {{"level", std::to_string(data.levelUnlock)}});
    if (adsProgress) adsProgress->SetProgress(ShopRules::AdsFill(data, adsCount));

    if (button) {
        button->SetInteractable(true);
        ScreenBehaviour::SetEvent(button.Get(), data.onClick);
    }
}

void ShopItemScroll::Shake() {
    auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    // A shake already under way plays on: restarted, it would walk the card away from its place.
    if (!rect || engine::Tweens::IsTweening(rect)) return;
    engine::UiTweens::PunchAnchorPos(*rect, {-14, 0}, 0.45f, 10, 1).SetId(rect).SetUpdate(true);
}

void ShopItemScroll::ShowEmpty() {
    sceneObject().name = "ShopItem_Empty";
    SwitchState(ShopRules::LOCK);
    if (imageItem) {
        imageItem->sprite = nullptr;
        imageItem->SetEnabled(false);
    }
    if (button) ScreenBehaviour::SetEvent(button.Get(), nullptr);
}

} // namespace Kelvo
