// The game in a browser page: what `kelvo play` does in a window, with the
// page's canvas as the window and the page's IndexedDB as the data folder.
// The page (web/shell.html) mounts the folder and loads the assets first.
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "core/Product.h"
#include "data/BuildSettings.h"
#include "data/SecurityPrefs.h"
#include "scenes/GameScenes.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

namespace {

// The folder the page mounts on IndexedDB before main runs.
constexpr const char* DATA_DIR = "/kelvo";

// The page shows the message in place of the game.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "kelvo: %s\n", message.c_str());
    MAIN_THREAD_EM_ASM({ if (Module.kelvoFail) Module.kelvoFail(UTF8ToString($0)); }, message.c_str());
    return 2;
}

} // namespace

int main() {
    Kelvo::Product::Install();
    std::string settingsError;
    auto secrets = Kelvo::BuildSettings::LoadSecurePrefs(Kelvo::BuildSettings::DefaultPath(), &settingsError);
    if (!secrets || !Kelvo::SecurityPrefs::Init(*secrets))
        return Refuse(secrets ? "the secured store's keys could not be derived" : settingsError);

    engine::AppOptions o;
    o.virtualClock = false;
    o.headless = false;
    o.dataDir = DATA_DIR;
    // The App and its window outlive main: the browser calls their frames after it returns.
    static std::unique_ptr<engine::App> app;
    app = std::make_unique<engine::App>(o);
    if (const engine::PrefsOpenReport* store = app->storeReport();
        store && (store->status == engine::PrefsOpenStatus::Failed ||
                  store->status == engine::PrefsOpenStatus::FolderUnusable ||
                  store->status == engine::PrefsOpenStatus::InUse))
        return Refuse("the game's storage cannot be used: " + store->error);
    else if (store && store->status == engine::PrefsOpenStatus::MovedAside)
        engine::Log::Warningf("The saved game was damaged; it was moved to {} and a fresh one started", store->movedTo);

    // The canvas fills the page; the window takes its size in CSS pixels and
    // draws at the device's pixel ratio.
    const int w = EM_ASM_INT({ return window.innerWidth; }), h = EM_ASM_INT({ return window.innerHeight; });
    std::string error;
    auto platform = engine::SdlPlatform::CreateWindowed(w, h, error);
    if (!platform) return Refuse("cannot draw in this page: " + error);
    app->SetPlatform(std::move(platform));
    engine::Application::targetFrameRate = 60;

    Kelvo::Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Kelvo::Scenes::CONTROLLER_SCENE);
    MAIN_THREAD_EM_ASM({ if (Module.kelvoStarted) Module.kelvoStarted(); });
    return app->Run();
}
