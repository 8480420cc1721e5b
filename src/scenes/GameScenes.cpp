#include "scenes/GameScenes.h"

#include "analytics/ABTestController.h"
#include "art/BackgroundArt.h"
#include "art/BallArt.h"
#include "art/MarkerArt.h"
#include "art/TubeArt.h"
#include "core/EventController.h"
#include "data/DataController.h"
#include "data/GameConfig.h"
#include "services/ConsentController.h"
#include "services/ServicesController.h"
#include "services/ads/AdsController.h"
#include "core/ModuleController.h"
#include "debug/cheat/CheatScene.h"
#include "core/StaticObjectsContainer.h"
#include "game/GamePlayGroup.h"
#include "game/ResumeChecker.h"
#include "game/flow/CheckLoadController.h"
#include "game/flow/GameController.h"
#include "game/flow/TutorialController.h"
#include "notifications/NotificationController.h"
#include "wsp/ListSpecialLevel.h"
#include "scenes/CoinObjects.h"
#include "scenes/FeedbackObjects.h"
#include "scenes/FitToCamera.h"
#include "ssp/ScrewTemplates.h"
#include "ui/backgrounds/BackgroundGroup.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"
#include "ui/UIScene.h"
#include "wsp/LevelContent.h"
#include "wsp/PaletteFile.h"
#include "wsp/WaterSortPuzzle.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Theme.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace Kelvo::Scenes {

WSP::BoardArt MakeBoardArt() {
    WSP::BoardArt art;
    for (int c = 1; c <= WSP::TemplateMetrics::SLOTS; ++c) {
        art.tubeSprites.push_back(Art::TubeArt::TubeBody(c));
        art.tubeFrontSprites.push_back(Art::TubeArt::TubeFront(c));
    }
    art.tubeBottom = Art::TubeArt::TubeBottom();
    art.hintTrue = Art::MarkerArt::HintCanMove();
    art.hintFalse = Art::MarkerArt::HintCannotMove();
    art.hintFrom = Art::MarkerArt::HintMoveFrom();
    art.iconFreeAddTube = Art::MarkerArt::FreeAddTubeIcon();
    return art;
}

std::shared_ptr<WSP::ListBallColorConfig> MakeDefaultPalette() {
    std::vector<WSP::PaletteFileEntry> entries;
    std::string error;
    if (auto loaded = WSP::PaletteFile::Load(WSP::PaletteFile::RESKIN_V3, error)) {
        entries = std::move(*loaded);
    } else {
        engine::Log::Errorf("Palette {}; using the built-in palette", error);
        for (const auto& e : Art::BallArt::DefaultPalette()) entries.push_back({e.name, e.color});
    }
    auto palette = std::make_shared<WSP::ListBallColorConfig>();
    for (int id = 0; id < static_cast<int>(entries.size()); ++id) {
        WSP::BallColor c;
        c.name = entries[id].name;
        c.color = entries[id].color;
        c.sprites = Art::BallArt::SpinFrames(entries[id].color, id);
        palette->ballColors.push_back(std::move(c));
        palette->materialColors.push_back({entries[id].color, nullptr});
    }
    palette->blind = Art::BallArt::Hidden();
    palette->materialBlind = {engine::Color{0.2f, 0.2f, 0.25f, 1}, palette->blind};
    return palette;
}

namespace {

// Before the game controller: choosing the first scene reads the switches it applies.
// Before the game controller: choosing the first scene reads the switches it applies.
void AddAbTestController(engine::Transform& root) {
    engine::SceneObject::Create("ABTestController", &root)->AddComponent<ABTestController>();
}

/// What sets one game scene apart from the others: its backdrop and its skin of
/// the theme (the popups' frame, the header ribbons, the buttons). The rules are
/// the same in all five.
struct SkinLook {
    const char* backdrop;
    const char* backdropTint;
    const char* skin;
};

constexpr std::array<SkinLook, GAME_SKIN_COUNT> SKIN_LOOKS{{
    {"#1B2B4A", "#FFFFFF", ""},      // 1: night blue, the original look
    {"#3A1F4F", "#E8D2FF", "Skin2"}, // 2: plum, round ribbons and pill buttons
    {"#173F3A", "#CFF5E8", "Skin3"}, // 3: lagoon, soft frames and square ribbons
    {"#4A2A17", "#FFE2C4", "Skin4"}, // 4: amber, the shop build: a gold frame and a red ribbon
    {"#1F3A18", "#DDF7C8", "Skin5"}, // 5: meadow, the shop build with the companion
}};

void BuildControllerScene(engine::Scene&) {
    // Beside the event controller, not under it: the hold deactivates that subtree.
    ConsentController::Build();
    auto* root = engine::SceneObject::Create("EventController");
    auto* events = root->AddComponent<EventController>();
    events->m_IsDontDestroy = true;
    engine::SceneObject::Create("ServicesController", &root->transform())->AddComponent<ServicesController>();
    auto* data = engine::SceneObject::Create("DataController", &root->transform())->AddComponent<DataController>();
    data->SetGameConfig(GameConfig::Load());
    AddAbTestController(root->transform());
    engine::SceneObject::Create("GameController", &root->transform())->AddComponent<GameController>();
    engine::SceneObject::Create("UIController", &root->transform())->AddComponent<UIController>();
    engine::SceneObject::Create("AdsController", &root->transform())->AddComponent<AdsController>();
    // After the game controller: it decides from the mode and levels that one has just set.
    engine::SceneObject::Create("TutorialController", &root->transform())->AddComponent<TutorialController>();

    // Controllers that must outlive a scene change go under this parent.
    auto* statics = engine::SceneObject::Create("StaticObjectsContainer");
    statics->AddComponent<StaticObjectsContainer>()->staticControllersParent =
        engine::SceneObject::Create("StaticControllers", &statics->transform());
    engine::SceneObject::Create("ModuleController")->AddComponent<ModuleController>();
    NotificationController::AddToControllerScene(root->transform());
    AddCheatCode(root->transform());
}

void BuildGameScene(const SkinLook& look) {
    auto* camObj = engine::SceneObject::Create("Main Camera");
    camObj->transform().localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = 12;
    cam->backgroundColor = engine::Color::FromHex(look.backdrop);

    auto* background = engine::SceneObject::Create("Background", &camObj->transform());
    background->transform().localPosition = {0, 0, 10};
    auto* bg = background->AddComponent<engine::SpriteRenderer>();
    bg->sprite = Art::BackgroundArt::Default(20.f);
    bg->sortingOrder = -100;
    bg->color = engine::Color::FromHex(look.backdropTint);
    background->AddComponent<FitToCamera>()->authoredHeight = 20.f;
    auto* backgrounds = engine::SceneObject::Create("BackgroundGroup")->AddComponent<BackgroundGroup>();
    backgrounds->background = bg;
    backgrounds->worldHeight = 20.f;
    backgrounds->LoadConfig("config/backgrounds.json");

    BuildFeedbackGroups(camObj->transform(), cam->orthographicSize);

    auto* gameplayObj = engine::SceneObject::Create("GamePlayGroup");
    auto* gameplay = gameplayObj->AddComponent<GamePlayGroup>();
    gameplay->mainCamera = cam;
    gameplay->resumeChecker = gameplayObj->AddComponent<ResumeChecker>();
    // The features the win screen's bar leads to, at the levels they open.
    gameplay->featureRewardItems = {{"add-tube", 4}, {"gift-box", 7}};
    gameplayObj->AddComponent<CheckLoadController>()->controllerSceneName = CONTROLLER_SCENE;

    auto* boardObj = engine::SceneObject::Create("WaterSortPuzzle");
    auto* templates = engine::SceneObject::Create("Templates", &boardObj->transform(), false);
    auto* board = boardObj->AddComponent<WSP::WaterSortPuzzle>();
    board->tubeTemplate = WSP::BuildTubeTemplate(&templates->transform(), MakeBoardArt());
    board->ballTemplate = WSP::BuildBallTemplate(&templates->transform());
    board->listColorReskinV3 = MakeDefaultPalette();
    board->numberTubeToRows = {{1, 1}, {6, 2}, {11, 3}};

    engine::UiTheme::SetSkin(look.skin);
    if (UIGroup* ui = UIScene::Build()) BuildCoinEffect(*ui);

    WSP::LevelContentLimits limits{board->listColorReskinV3->Count(), WSP::TemplateMetrics::SLOTS};
    WSP::InstallLevelContent(WSP::LevelContent::Load(limits), *board, gameplay, nullptr);

    SSP::ScrewBoardArt screwArt = SSP::DefaultScrewBoardArt();
    SSP::BuildScrewSortPuzzle(nullptr, screwArt, SSP::ListLevelConfigSSP::Load());
    gameplay->tutorialHand = SSP::BuildTutorialHand(nullptr, screwArt);
}

} // namespace

std::string GameSceneName(int skin) { return fmt::format("Game-Skin-{}", skin); }

void BuildGameSceneObjects(int skin) { BuildGameScene(SKIN_LOOKS[std::clamp(skin, 1, GAME_SKIN_COUNT) - 1]); }

void RegisterAll() {
    engine::SceneManager::Register(CONTROLLER_SCENE, BuildControllerScene);
    for (int skin = 1; skin <= GAME_SKIN_COUNT; ++skin)
        engine::SceneManager::Register(GameSceneName(skin),
                                       [skin](engine::Scene&) { BuildGameScene(SKIN_LOOKS[skin - 1]); });
}

} // namespace Kelvo::Scenes
