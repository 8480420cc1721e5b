#include "Commands.h"
#include "OptionChecks.h"
#include "ShopGallery.h"
#include "GalleryPopups.h"
#include "GalleryLayoutCheck.h"
#include "CheatGallery.h"
#include "ResultGallery.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/flow/GameController.h"
#include "scenes/GameScenes.h"
#include "services/ConsentController.h"
#include "core/Controllers.h"
#include "sdk/Vendors.h"
#include "services/ServicesController.h"
#include "core/Pool.h"
#include "data/Game.h"
#include "data/PlayerSecret.h"
#include "ssp/ScrewSortPuzzle.h"
#include "ui/BannerAdsUI.h"
#include "ui/ButtonAdsNumber.h"
#include "ui/LocalizationWrapper.h"
#include "ui/ScreenSetting.h"
#include "wsp/WaterSortPuzzle.h"
#include "engine/ui/Button.h"
#include "ui/ToastGroup.h"
#include "ui/ToastNotify.h"
#include "ui/UIGroup.h"

#include "core/LocalizationWrapper.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>

namespace kelvo::cli {
int SaveAssistStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                     const std::function<void(const std::string&)>& save); // GalleryAssist.cpp
int SaveTutorialStates(engine::App& app, Kelvo::UIGroup& ui,
                       const std::function<void(const std::string&)>& save); // GalleryTutorial.cpp
namespace {

struct GalleryOptions {
    std::string out;
    std::string size = "1080x1920";
    int level = 12;
    bool checkLayout = false;
    std::string safeArea;
    std::string lang = "en";
    std::string listTerms;
};

/// Exit code of a gallery whose layouts the check found faults in.
constexpr int EXIT_LAYOUT_FAULTS = 5;

/// The class name without its namespace: the picture's file name.
std::string ClassName(const Kelvo::ScreenUI& screen) {
    int status = 0;
    char* raw = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : typeid(screen).name();
    std::free(raw);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

/// The in-game screen in each of its looks, over the board it would be seen with.
int SaveInGameStates(engine::App& app, Kelvo::UIGroup& ui, const std::function<void()>& showInGame,
                     const std::function<void(const std::string&)>& save) {
    using namespace Kelvo;
    ScreenInGame* inGame = ui.ScreenInGame();
    auto* balls = Pool::Get<WSP::WaterSortPuzzle>();
    auto* screws = Pool::Get<SSP::ScrewSortPuzzle>();
    if (!inGame || !balls || !screws) {
        std::fputs("kelvo: the game scene has no in-game screen or boards\n", stderr);
        return 1;
    }
    auto player = Pool::Get<PlayerSecret>();
    auto game = Pool::Get<Kelvo::Game>();
    game->isHaveSkillShuffle = game->isHaveGiftBox = game->isHaveCompanion = true;
    game->isBossLevelFlashBanner = game->isSpecialLevelFlashBanner = true;
    const int level = player->GetLevelModePlayInfo("NORMAL").level;
    auto show = [&](const std::function<void(PlayerSecret&)>& change, bool screwSort, double wait = 1.0) {
        player->gameMode = std::string("NORMAL");
        player->bossMode.level = 2;
        player->bossMode.levelUnlock = level + 3;
        player->giftBox.progress = 1;
        player->wsp.numberUndo = 3;
        player->wsp.numberAddTube = 2;
        change(*player);
        balls->sceneObject().SetActive(!screwSort);
        screws->sceneObject().SetActive(screwSort);
        if (screwSort) screws->SpawnLevel(player->bossMode.level * 5);
        else balls->SpawnLevel(level);
        showInGame();
        inGame->SetLevel(level);
        app.RunSeconds(wait);
    };
    show([](PlayerSecret&) {}, false);
    save("ScreenInGame-Charges");
    show([](PlayerSecret& p) { p.wsp.numberUndo = p.wsp.numberAddTube = 0; }, false);
    save("ScreenInGame-AdBadges");
    show([](PlayerSecret& p) { p.giftBox.progress = 3; }, false);
    save("ScreenInGame-GiftBoxFull");
    show([](PlayerSecret&) {}, false);
    if (inGame->btnCompanion) inGame->btnCompanion->onClick.Invoke();
    app.RunSeconds(0.3);
    save("ScreenInGame-CompanionAsleep");
    show([level](PlayerSecret& p) { p.bossMode.levelUnlock = level; }, false);
    save("ScreenInGame-CompanionAwake");
    show([](PlayerSecret&) {}, false);
    inGame->ShowBtnSkipLevel();
    app.RunSeconds(1.0);
    save("ScreenInGame-Skip");
    // The banner flashes over a bonus level's start, then the level is seen as it is played.
    show([](PlayerSecret& p) { p.gameMode = std::string("BOSS"); }, true, 0.4);
    save("ScreenInGame-BonusBanner");
    app.RunSeconds(1.6);
    save("ScreenInGame-BonusLevel");

    // Back to the plain level the other pictures are seen over.
    player->gameMode.reset();
    screws->sceneObject().SetActive(false);
    balls->sceneObject().SetActive(true);
    balls->SpawnLevel(level);
    return 0;
}

/// Every term the screens asked for, one JSON array [msgid, msgid_plural] a line, for the catalogue.
bool WriteTerms(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "kelvo: cannot write %s\n", path.c_str());
        return false;
    }
    for (const auto& [term, plural] : Kelvo::LocalizationWrapper::AskedTerms())
        std::fprintf(f, "%s\n", nlohmann::json::array({term, plural}).dump().c_str());
    return std::fclose(f) == 0;
}

int RunGallery(const GalleryOptions& opts) {
    std::smatch m;
    static const std::regex re(R"((\d{2,5})x(\d{2,5}))");
    if (!std::regex_match(opts.size, m, re)) {
        std::fprintf(stderr, "kelvo: --size wants WxH, for example 540x960 (got '%s')\n", opts.size.c_str());
        return 2;
    }
    int w = std::stoi(m[1]), h = std::stoi(m[2]);
    if (w < 16 || h < 16 || w > 8192 || h > 8192) {
        std::fprintf(stderr, "kelvo: --size %s is out of range (16 to 8192 pixels a side)\n", opts.size.c_str());
        return 2;
    }
    int safeTop = 0, safeBottom = 0;
    ReadSafeAreaInsets(opts.safeArea, safeTop, safeBottom);
    if (safeTop + safeBottom >= h) {
        std::fprintf(stderr, "kelvo: --safe-area %s leaves nothing of a screen %d pixels tall\n", opts.safeArea.c_str(), h);
        return 2;
    }
    const bool pictures = !opts.out.empty();
    if (pictures) {
        std::error_code ec;
        std::filesystem::create_directories(opts.out, ec);
        if (ec || !std::filesystem::is_directory(opts.out)) {
            std::fprintf(stderr, "kelvo: cannot make the folder %s: %s\n", opts.out.c_str(), ec.message().c_str());
            return 2;
        }
    }

    // Without pictures to keep nothing is drawn: a one-pixel target only lends the
    // layout its fonts, so the check measures text as the pictures would show it.
    auto platform = engine::SdlPlatform::CreateOffscreen(pictures ? w : 1, pictures ? h : 1);
    if (!platform) {
        std::fputs("kelvo: cannot create the offscreen renderer\n", stderr);
        return 3;
    }
    engine::AppOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.width = w;
    o.height = h;
    o.safeInsetTop = safeTop;
    o.safeInsetBottom = safeBottom;
    o.openStore = false; // the pictures must not touch the player's saves
    engine::App app(o);
    engine::SdlPlatform* screen = platform.get();
    if (pictures) app.SetPlatform(std::move(platform));

    Kelvo::Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Kelvo::Scenes::CONTROLLER_SCENE);
    if (auto* game = engine::FindFirstObjectOfType<Kelvo::GameController>()) game->startLevel = opts.level;
    app.RunSeconds(1.5);

    // The player's language as the settings would set it: saved, and in force on every open screen.
    if (auto player = Kelvo::Pool::Get<Kelvo::PlayerSecret>()) player->language = opts.lang;
    if (!Kelvo::LocalizationWrapper::ChangeLanguage(opts.lang)) {
        std::fprintf(stderr, "kelvo: the %s texts cannot be read (the log says why)\n", opts.lang.c_str());
        return 2;
    }
    app.RunSeconds(0.1);

    Kelvo::UIGroup* ui = Kelvo::Pool::Get<Kelvo::UIGroup>();
    if (!ui) {
        std::fputs("kelvo: the game scene has no UI group\n", stderr);
        return 4;
    }
    int failures = 0, faults = 0;
    auto save = [&](const std::string& name) {
        if (opts.checkLayout)
            for (const std::string& fault : GalleryLayoutFaults()) {
                std::printf("%s: %s\n", name.c_str(), fault.c_str());
                ++faults;
            }
        if (!pictures) return;
        std::string path = (std::filesystem::path(opts.out) / (name + ".png")).string();
        std::string error;
        if (!screen->SavePng(path, &error)) {
            std::fprintf(stderr, "kelvo: could not write %s: %s\n", path.c_str(), error.c_str());
            ++failures;
            return;
        }
        std::printf("%s\n", path.c_str());
    };
    auto* toasts = Kelvo::Pool::Get<Kelvo::ToastGroup>();
    auto showInGame = [&] {
        if (toasts) toasts->HideAllToast();
        ui->HideAllScreens();
        ui->ShowScreen(ui->ScreenInGame());
    };

    auto screens = ui->ListScreen();
    KeepInterstitialsOutOfPictures();
    for (auto& s : screens) {
        if (!s || IsStagedResultScreen(*s)) continue;
        showInGame();
        // Popups are seen over the game, as a player meets them.
        if (s.Get() != ui->ScreenInGame()) ui->ShowScreen(s.Get());
        app.RunSeconds(1.0); // every show effect has ended by then
        save(ClassName(*s));
    }

    failures += SaveInGameStates(app, *ui, showInGame, save);
    failures += SaveShopStates(app, *ui, showInGame, save);
    failures += SaveLookStates(app, *ui, showInGame, save);
    failures += SavePopupStates(app, *ui, showInGame, save);
    failures += SaveAssistStates(app, *ui, showInGame, save);
    failures += SaveResultScreens(app, *ui, showInGame, save);
    failures += SaveTutorialStates(app, *ui, save);

    showInGame();
    if (toasts && toasts->Notify()) {
        toasts->Notify()->ShowAdsNotReady();
        app.RunSeconds(0.6); // risen and faded in, not yet gone
        save("ToastNotify");
        // What Contact us answers over the settings (shown here without writing the
        // support file: the pictures keep away from the player's folder).
        app.RunSeconds(1.5);
        ui->ShowScreen(ui->ScreenSetting());
        app.RunSeconds(1.0);
        toasts->Notify()->SetContent(Kelvo::ScreenSetting::TEXT_MAIL_READY).Show();
        app.RunSeconds(0.6);
        save("ScreenSetting-ContactUs");
        ui->HideScreen(ui->ScreenSetting(), false);
        app.RunSeconds(1.0);
    } else {
        std::fputs("kelvo: the UI has no toast\n", stderr);
        ++failures;
    }

    showInGame();
    if (auto* banner = engine::FindFirstObjectOfType<Kelvo::BannerAdsUI>(true)) {
        banner->sceneObject().SetActive(true);
        banner->SetSize(150);
        app.RunSeconds(0.2);
        save("BannerAdsUI");
        banner->sceneObject().SetActive(false);
    } else {
        std::fputs("kelvo: the UI has no banner placeholder\n", stderr);
        ++failures;
    }

    // The consent panel as a first start where consent applies shows it, over everything.
    showInGame();
    if (auto* gate = engine::FindFirstObjectOfType<Kelvo::ConsentController>(true);
        gate && gate->canvasConsent && gate->panelConsent) {
        gate->canvasConsent->SetActive(true);
        gate->panelConsent->SetActive(true);
        if (gate->loadingObj) gate->loadingObj->SetActive(false);
        app.RunSeconds(0.2);
        save("ConsentController");
        gate->canvasConsent->SetActive(false);
    } else {
        std::fputs("kelvo: the controller scene has no consent gate\n", stderr);
        ++failures;
    }
    showInGame();
    if (auto* services = Kelvo::Controllers::Get<Kelvo::ServicesController>()) {
        auto& network = services->Vendors().max;
        network.ShowSampleOverlay("REWARDED");
        app.RunSeconds(1.2); // the countdown has started
        save("AdOverlay");
        network.CloseFullscreenAd(false);
        app.RunSeconds(0.1);
    } else {
        std::fputs("kelvo: no services to show an ad with\n", stderr);
        ++failures;
    }
    failures += SaveCheatPanelPictures(app, showInGame, save);
    if (!opts.listTerms.empty() && !WriteTerms(opts.listTerms)) ++failures;
    if (failures) return 4;
    if (opts.checkLayout)
        std::printf("%d layout fault%s at %dx%d%s\n", faults, faults == 1 ? "" : "s", w, h,
                    opts.safeArea.empty() ? "" : (" with the safe area " + opts.safeArea).c_str());
    return faults ? EXIT_LAYOUT_FAULTS : 0;
}

} // namespace

void AddGalleryCommand(CLI::App& app, Runner& run) {
    auto opts = std::make_shared<GalleryOptions>();
    CLI::App* cmd = app.add_subcommand("gallery", "Render every screen and popup to PNG files, headless");
    cmd->add_option("--out", opts->out, "Folder for the pictures (made if missing); needed unless --check-layout")
        ->check(FolderName());
    cmd->add_option("--size", opts->size, "Picture size WxH (default 1080x1920)");
    cmd->add_option("--level", opts->level, "The ball-sort level seen under the screens")
        ->check(WholeRange(1, 1'000'000'000));
    cmd->add_flag("--check-layout", opts->checkLayout,
                  "Check every screen and state for clipped or overflowing text, overlapping buttons, and anything "
                  "off the screen, off the safe area or, for the board, off the space between the HUD; one line a "
                  "fault, exit 5 when there is one");
    std::vector<std::string> codes;
    for (const auto& l : Kelvo::LocalizationWrapper::Languages()) codes.push_back(l.code);
    cmd->add_option("--lang", opts->lang, "The language the screens speak: " + fmt::format("{}", fmt::join(codes, ", ")))
        ->check(CLI::IsMember(codes));
    cmd->add_option("--list-terms", opts->listTerms, "Write every text the screens asked the string table for to FILE");
    cmd->add_option("--safe-area", opts->safeArea, "Pixels a notch keeps at the top and a gesture bar at the bottom")
        ->check(SafeAreaInsets());
    cmd->callback([opts, &run] {
        if (opts->out.empty() && !opts->checkLayout) throw CLI::RequiredError("--out");
        run = [opts] { return RunGallery(*opts); };
    });
}

} // namespace kelvo::cli
