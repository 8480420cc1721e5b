#include "Commands.h"

#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "scenes/FreePlayController.h"
#include "scenes/GameScenes.h"

#include <cstdio>
#include <memory>
#include <regex>

namespace kelvo::cli {
namespace {
struct PlayOptions {
    bool headless = false;
    int frames = -1;
    double seconds = -1;
    std::string dataDir;
    bool editor = false;
    std::string screenshot;
    std::string size = "1080x1920";
    int level = 0;
    int sspLevel = 0;
};

bool ParseSize(const std::string& text, int& w, int& h) {
    std::smatch m;
    static const std::regex re(R"((\d{2,5})x(\d{2,5}))");
    if (!std::regex_match(text, m, re)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

int RunPlay(const PlayOptions& opts) {
    engine::AppOptions o;
    o.dataDir = opts.dataDir;
    o.editor = opts.editor;
    o.headless = opts.headless;
    o.virtualClock = opts.headless;
    int w = 0, h = 0;
    if (!ParseSize(opts.size, w, h)) {
        std::fprintf(stderr, "kelvo: --size wants WxH, for example 1080x1920 (got '%s')\n", opts.size.c_str());
        return 2;
    }
    o.width = w;
    o.height = h;

    std::unique_ptr<engine::SdlPlatform> platform;
    if (opts.headless) {
        if (!opts.screenshot.empty()) platform = engine::SdlPlatform::CreateOffscreen(w, h);
    } else {
        std::string error;
        platform = engine::SdlPlatform::CreateWindowed(engine::SdlPlatform::DEFAULT_WINDOW_WIDTH,
                                                       engine::SdlPlatform::DEFAULT_WINDOW_HEIGHT, error);
        if (!platform) {
            std::fprintf(stderr, "kelvo: cannot open a window: %s\n", error.c_str());
            return 3;
        }
    }
    if (opts.headless && !opts.screenshot.empty() && !platform) {
        std::fputs("kelvo: cannot create the offscreen renderer for the screenshot\n", stderr);
        return 3;
    }

    engine::App app(o);
    if (engine::Application::persistentDataPath.empty()) {
        std::fputs("kelvo: no data folder (HOME and XDG_DATA_HOME are unset); pass --data-dir DIR\n", stderr);
        return 2;
    }
    engine::SdlPlatform* screen = platform.get();
    if (platform) app.SetPlatform(std::move(platform));
    engine::Application::targetFrameRate = 60;

    Kelvo::Scenes::RegisterAll();
    engine::SceneManager::LoadScene(Kelvo::Scenes::CONTROLLER_SCENE);
    if (opts.level > 0)
        if (auto* free = engine::FindFirstObjectOfType<Kelvo::Scenes::FreePlayController>()) free->startLevel = opts.level;
    ApplySspPlayOption(opts.sspLevel);

    if (opts.frames > 0)
        app.RunFrames(opts.frames);
    else if (opts.seconds > 0)
        app.RunSeconds(opts.seconds);
    else if (opts.headless)
        app.RunSeconds(10);
    else
        app.Run();

    if (!opts.screenshot.empty()) {
        std::string error;
        if (!screen || !screen->SavePng(opts.screenshot, &error)) {
            std::fprintf(stderr, "kelvo: could not write %s: %s\n", opts.screenshot.c_str(), error.c_str());
            return 4;
        }
        std::printf("Screenshot written to %s\n", opts.screenshot.c_str());
    }
    return 0;
}
} // namespace

void AddPlayCommand(CLI::App& app, Runner& run) {
    auto opts = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand("play", "Start the game");
    play->add_flag("--headless", opts->headless, "Run without a window, on a virtual clock of 1/60 s");
    auto* frames = play->add_option("--frames", opts->frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* seconds = play->add_option("--seconds", opts->seconds, "Stop after S seconds")->check(CLI::PositiveNumber);
    frames->excludes(seconds);
    play->add_option("--data-dir", opts->dataDir, "Folder for saves (default $XDG_DATA_HOME/kelvo-sort)");
    play->add_flag("--editor", opts->editor, "Development run: more logging and editor-only paths");
    play->add_option("--screenshot", opts->screenshot, "Write the last frame as PNG (headless)");
    play->add_option("--size", opts->size, "Offscreen size WxH for --screenshot (default 1080x1920)");
    play->add_option("--level", opts->level, "Start at this ball-sort level")->check(CLI::PositiveNumber);
    AddSspPlayOption(*play, opts->sspLevel);
    play->callback([opts, &run] { run = [opts] { return RunPlay(*opts); }; });
}

} // namespace kelvo::cli
