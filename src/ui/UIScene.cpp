#include "ui/UIScene.h"

#include "ui/BannerAdsUI.h"
#include "ui/DailyLayouts.h"
#include "ui/EffectUI.h"
#include "ui/InGameLayout.h"
#include "ui/PopupsLayout.h"
#include "ui/Screens.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"
#include "ui/UiBuild.h"
#include "ui/shop/ShopLayout.h"
#include "ui/results/ResultLayouts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kelvo::UIScene {

using UiBuild::Node;
using UiBuild::Rect;

UIGroup* Build() {
    auto* root = engine::SceneObject::Create("UIGroup");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = engine::CanvasScaler::Mode::Expand;
    auto* group = root->AddComponent<UIGroup>();
    group->canvas = canvas;
    group->canvasScaler = scaler;
    group->eventSystem = engine::SceneObject::Create("EventSystem", &root->transform())->AddComponent<engine::EventSystem>();

    // Screens, in the order they stack by default.
    InGameLayout::Build(root);

    PopupsLayout::BuildSetting(root);
    PopupsLayout::BuildGiftBox(root);
    auto* special = PopupsLayout::BuildSpecialLevel(root);
    auto* boss = PopupsLayout::BuildBossLevel(root);
    ResultLayouts::Build(root);
    // Above the win screen, whose Shop button opens it over itself.
    ShopLayout::Build(root);
    PopupsLayout::BuildConfirm(root);
    // Opened from the settings, over them.
    PopupsLayout::BuildPrivacyChoices(root);
    DailyLayouts::BuildDaily(root);
    DailyLayouts::BuildStats(root);
    PopupsLayout::BuildLanguage(root);
    // The bonus-level offers come straight from a result screen, which stacks above
    // them and would take their taps: it fades out as the offer comes.
    for (ScreenUI* offer : std::initializer_list<ScreenUI*>{special, boss}) {
        if (!offer) continue;
        for (ScreenUI* result : std::initializer_list<ScreenUI*>{root->GetComponentInChildren<ScreenLevelWin>(true),
                                                                  root->GetComponentInChildren<ScreenRewardUnlock>(true),
                                                                  root->GetComponentInChildren<ScreenLevelLose>(true)})
            if (result) offer->listHideHaveEffect.emplace_back(result);
    }

    // The banner placeholder runs along the bottom; the ads controller sizes and shows it.
    auto* banner = Node("BannerAdsUI", root, false);
    Rect(banner).anchorMin = {0, 0};
    Rect(banner).anchorMax = {1, 0};
    Rect(banner).pivot = {0.5f, 0};
    Rect(banner).sizeDelta = {0, 150};
    Rect(banner).anchoredPosition = {};
    banner->AddComponent<engine::SafeArea>();
    banner->AddComponent<engine::LayoutElement>()->minHeight = 150;
    banner->AddComponent<BannerAdsUI>();
    UiBuild::Panel(banner, "Banner");
    UiBuild::Label(banner, "Caption", "Advertisement", "Text.Banner");

    // Toasts last, over every screen.
    auto* toasts = Node("ToastGroup", root);
    toasts->AddComponent<ToastGroup>();
    // Authored active, as the group hides what it finds active when it registers.
    auto* notify = Node("ToastNotify", toasts);
    Rect(notify).Place({0.5f, 0.5f}, {940, 210});
    notify->AddComponent<engine::CanvasGroup>();
    UiBuild::Panel(notify, "Toast");
    auto* toast = notify->AddComponent<ToastNotify>();
    toast->TxtContent = UiBuild::Label(notify, "TxtContent", "", "Text.Toast");
    Rect(&toast->TxtContent->sceneObject()).Stretch(50, 24, 50, 24);
    // Lines break where the text says; a long line shrinks to fit instead of wrapping.
    toast->TxtContent->wrap = false;
    toast->TxtContent->bestFit = true;

    auto* hello = UiBuild::Label(root, "TextHello", "", "Text.Body");
    hello->sceneObject().SetActive(false);
    group->textHello = hello;
    return group;
}

} // namespace Kelvo::UIScene
