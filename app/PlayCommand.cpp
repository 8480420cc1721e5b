#include "Commands.h"

#include "DemoScene.h"
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cstdio>
#include <memory>

namespace kelvo::cli {
namespace {
struct PlayOptions {
    bool headless = false;
    int frames = -1;
    double seconds = -1;
    std::string dataDir;
    bool editor = false;
};
} // namespace

void AddPlayCommand(CLI::App& app, Runner& run) {
    auto opts = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand("play", "Start the game");
    play->add_flag("--headless", opts->headless, "Run without a window (virtual clock)");
    auto* frames = play->add_option("--frames", opts->frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* seconds = play->add_option("--seconds", opts->seconds, "Stop after S seconds")->check(CLI::PositiveNumber);
    frames->excludes(seconds);
    play->add_option("--data-dir", opts->dataDir, "Folder for saves (default $XDG_DATA_HOME/kelvo-sort)");
    play->add_flag("--editor", opts->editor, "Development run: more logging and editor-only paths");
    play->callback([opts, &run] {
        run = [opts]() -> int {
            engine::AppOptions o;
            o.dataDir = opts->dataDir;
            o.editor = opts->editor;
            o.headless = true;
            o.virtualClock = true;
            if (!opts->headless) std::puts("No window backend in this build yet: running headless.");
            engine::App appInstance(o);
            if (engine::Application::persistentDataPath.empty()) {
                std::fputs("kelvo: no data folder (HOME and XDG_DATA_HOME are unset); pass --data-dir DIR\n", stderr);
                return 2;
            }
            RegisterDemoScene();
            engine::SceneManager::LoadScene(DEMO_SCENE);
            if (opts->frames > 0)
                appInstance.RunFrames(opts->frames);
            else if (opts->seconds > 0)
                appInstance.RunSeconds(opts->seconds);
            else
                appInstance.RunSeconds(10);
            engine::Log::Info("Play finished");
            return 0;
        };
    });
}

} // namespace kelvo::cli
